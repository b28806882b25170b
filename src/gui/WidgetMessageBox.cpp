/*
 * Shows ShowMessageBox's messages as QMessageBoxes once InstallWidgetMessageBox has set the sink.
 * WidgetMessageBox reads icon, buttons and default from the flags, and StandardButton serves both
 * to add the buttons and to find the clicked one, so the answer is an id that was offered or
 * IDCANCEL.
 */
#include "gui/WidgetMessageBox.h"

#include "platform/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// IDOK has no case of its own and takes the default, as does an id not listed.
QMessageBox::StandardButton StandardButton(int id)
{
    switch (id) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon Icon(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int WidgetMessageBox(const QString& text, int flags, const QString& caption)
{
    QMessageBox box(Icon(flags), caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Messages carry file names and servers' answers, which are never markup.
    box.setTextFormat(Qt::PlainText);
    const QList<int> ids = MessageBoxButtons(flags);
    for (int id : ids)
        box.addButton(StandardButton(id));
    box.setDefaultButton(StandardButton(MessageBoxDefaultButton(flags)));
    box.exec();
    // A box closed without a button (Escape with no Cancel on it) counts as cancelled.
    for (int id : ids) {
        // With no button clicked, clickedButton() is null, which equals none of the added buttons,
        // and the loop runs out.
        if (box.clickedButton() == box.button(StandardButton(id)))
            return id;
    }
    return IDCANCEL;
}

} // namespace

void InstallWidgetMessageBox()
{
    SetMessageBoxSink(WidgetMessageBox);
}

/*
 * Turns a plain label into something that can be clicked and focused. Mouse and keyboard both end
 * in FClicked, which may be empty, and hover and focus share SetHovered for their look.
 */
#include "gui/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
    : QLabel(text, parent),
      FClicked(std::move(clicked))
{
    // Its text is an address or a caption of a language file, never markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TLinkLabel::enterEvent(QEnterEvent* event)
{
    SetHovered(true);
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event)
{
    SetHovered(false);
    QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && FClicked)
        FClicked();
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && FClicked) {
        FClicked();
        // Returning here leaves the event accepted, so Enter doesn't travel on to a dialog and
        // press its default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::focusInEvent(QFocusEvent* event)
{
    SetHovered(true);
    QLabel::focusInEvent(event);
}

void TLinkLabel::focusOutEvent(QFocusEvent* event)
{
    SetHovered(false);
    QLabel::focusOutEvent(event);
}

void TLinkLabel::SetHovered(bool hovered)
{
    QFont underlined = font();
    underlined.setUnderline(hovered);
    setFont(underlined);
    // Leaving restores the application's text colour, not one set on this label; with the flag
    // off, a label's own colour stays untouched.
    if (FBlueWhenHovered) {
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText,
                        hovered ? QColor(Qt::blue) : QPalette().color(QPalette::WindowText));
        setPalette(colors);
    }
}

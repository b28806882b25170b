/*
 * Checks how files, addresses and message boxes reach the desktop without opening anything on it.
 * URL handlers registered for four schemes pass each opened address to one recording object, which
 * the tests compare with the URL they expect. Message boxes are real widgets: since showing one
 * blocks, a timer is set beforehand that notes what the box displays and then answers it.
 * Handlers, caption and message sink are installed once for the whole class, and the list of
 * addresses is emptied before each test.
 */
#include "gui/ShellServices.h"

#include "platform/SystemUtils.h"
#include "gui/WidgetMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Stands in for the desktop: receives what would have been opened.
class TOpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Urls;

public slots:
    void Open(const QUrl& url) { Urls.append(url); }
};

namespace {

// An address with any other scheme would go to the real desktop.
const QStringList Schemes{u"file"_qs, u"http"_qs, u"https"_qs, u"mailto"_qs};

// Translates a message box id into the Qt button to click. IDOK has no case of its own and falls
// to the default.
QMessageBox::StandardButton StandardButtonOf(int id)
{
    switch (id) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    case IDRETRY:
        return QMessageBox::Retry;
    default:
        return QMessageBox::Ok;
    }
}

// A copy of what the box showed, taken while it is open, because ShowMessageBox hands back nothing
// but the chosen button's id.
struct TSeenBox
{
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
    Qt::TextFormat Format = Qt::AutoText;
};

// Once the box is up, notes what it shows and answers it: with a button, or with Escape
// when press is 0.
void AnswerNextBox(int press, TSeenBox& seen)
{
    // Must be called before the box is shown: the timer fires inside the box's own event loop,
    // while the caller is blocked. The result is written through a reference, so it has to live
    // until then.
    QTimer::singleShot(0, [press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = {box->windowTitle(),
                box->text(),
                box->icon(),
                box->standardButtons(),
                box->standardButton(box->defaultButton()),
                box->textFormat()};
        if (press == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(StandardButtonOf(press))->click();
    });
}

} // namespace

class TestShellServices : public QObject
{
    Q_OBJECT

private:
    // Registered with Qt by address, so the handlers are removed in cleanupTestCase while it still
    // exists.
    TOpenedUrls FOpened;

private slots:
    void initTestCase()
    {
        // Qt calls the handler by its name, which is why Open has to be a slot of a QObject.
        for (const QString& scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, &FOpened, "Open");
        InstallWidgetMessageBox();
        SetMessageBoxCaption(u"Ravelle"_qs);
    }

    void cleanupTestCase()
    {
        for (const QString& scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        SetMessageBoxSink(TMessageBoxSink());
    }

    void init() { FOpened.Urls.clear(); }

    void shellOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("file") << u"/tmp/My Reports/june.pdf"_qs
                              << QUrl::fromLocalFile(u"/tmp/My Reports/june.pdf"_qs);
        // A relative name is resolved against the current folder before it becomes a URL.
        QTest::newRow("relative file")
            << u"june.pdf"_qs << QUrl::fromLocalFile(QDir::current().filePath(u"june.pdf"_qs));
        QTest::newRow("web address") << u"https://www.ravelle.example/help?page=1"_qs
                                     << QUrl(u"https://www.ravelle.example/help?page=1"_qs);
        QTest::newRow("mail address")
            << u"mailto:support@ravelle.example"_qs << QUrl(u"mailto:support@ravelle.example"_qs);
    }

    void shellOpen()
    {
        QFETCH(QString, target);
        QFETCH(QUrl, opened);
        ShellOpen(target);
        QCOMPARE(FOpened.Urls, QList<QUrl>{opened});
    }

    // A file whose name looks like an address is still the file.
    void existingFileWithColonInItsName()
    {
        QTemporaryDir folder;
        // The current folder belongs to the whole process. It is put back before the comparison,
        // so a failure cannot leave later tests in a folder that is about to be deleted.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(u"http:report.pdf"_qs).open(QIODevice::WriteOnly);
        ShellOpen(u"http:report.pdf"_qs);
        QDir::setCurrent(previous);
        // The expected URL has the file scheme and the full path, although the name given begins
        // with http and a colon.
        QCOMPARE(FOpened.Urls,
                 QList<QUrl>{QUrl::fromLocalFile(folder.filePath(u"http:report.pdf"_qs))});
    }

    void browser_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("full address") << u"https://www.ravelle.example/ravelle/download"_qs
                                      << QUrl(u"https://www.ravelle.example/ravelle/download"_qs);
        // An address without a scheme gets http in front; otherwise it would be no complete URL.
        QTest::newRow("without scheme")
            << u"www.ravelle.example"_qs << QUrl(u"http://www.ravelle.example"_qs);
    }

    void browser()
    {
        QFETCH(QString, address);
        QFETCH(QUrl, opened);
        OpenURLInBrowser(address);
        QCOMPARE(FOpened.Urls, QList<QUrl>{opened});
    }

    // An empty target must be dropped, not turned into the URL of the current folder or of an
    // empty host.
    void nothingToOpen()
    {
        ShellOpen(QString());
        OpenURLInBrowser(QString());
        QCOMPARE(FOpened.Urls, QList<QUrl>());
    }

    void messageBox_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QMessageBox::StandardButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
        QTest::newRow("error, OK")
            << (MB_OK | MB_ICONERROR) << IDOK << IDOK << QMessageBox::Critical
            << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
        // Flags that name an icon but no button type give a box with OK alone.
        QTest::newRow("information")
            << MB_ICONINFORMATION << IDOK << IDOK << QMessageBox::Information
            << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
        // Yes is the default but No is pressed, so the result has to come from the click.
        QTest::newRow("question, No")
            << (MB_YESNO | MB_ICONQUESTION) << IDNO << IDNO << QMessageBox::Question
            << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes;
        // MB_DEFBUTTON2 moves the default from Yes to the second button, No.
        QTest::newRow("warning, second default, Yes")
            << (MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) << IDYES << IDYES << QMessageBox::Warning
            << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::No;
        // The 0 makes AnswerNextBox press Escape, which has to come back as IDCANCEL although OK
        // is the default.
        QTest::newRow("Escape cancels")
            << MB_OKCANCEL << 0 << IDCANCEL << QMessageBox::NoIcon
            << (QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::Ok;
        QTest::newRow("Retry") << MB_RETRYCANCEL << IDRETRY << IDRETRY << QMessageBox::NoIcon
                               << (QMessageBox::Retry | QMessageBox::Cancel) << QMessageBox::Retry;
    }

    void messageBox()
    {
        QFETCH(int, flags);
        QFETCH(int, press);
        QFETCH(int, result);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QMessageBox::StandardButtons, buttons);
        QFETCH(QMessageBox::StandardButton, defaultButton);
        TSeenBox seen;
        AnswerNextBox(press, seen);
        // The call returns after the timer has answered the box, so the notes are complete for the
        // checks that follow.
        QCOMPARE(ShowMessageBox(u"Cannot open the file"_qs, flags), result);
        QCOMPARE(seen.Title, u"Ravelle"_qs);
        QCOMPARE(seen.Text, u"Cannot open the file"_qs);
        QCOMPARE(seen.Icon, icon);
        QCOMPARE(seen.Buttons, buttons);
        QCOMPARE(seen.DefaultButton, defaultButton);
    }

    // A server's answer or a file name in a message is shown as it is, never as markup.
    void messageBoxShowsPlainText()
    {
        TSeenBox seen;
        AnswerNextBox(IDOK, seen);
        ShowMessageBox(u"<h1>Received</h1><img src=/x.png>"_qs, MB_OK);
        // The text alone would not settle it, as the box returns the same string in either format;
        // the format decides whether tags are rendered.
        QCOMPARE(seen.Format, Qt::PlainText);
        QCOMPARE(seen.Text, u"<h1>Received</h1><img src=/x.png>"_qs);
    }

    void messageBoxWithOwnCaption()
    {
        TSeenBox seen;
        AnswerNextBox(IDOK, seen);
        // A caption passed with the call takes precedence over the one set in initTestCase.
        ShowMessageBox(u"text"_qs, MB_OK, u"Update"_qs);
        QCOMPARE(seen.Title, u"Update"_qs);
    }
};

QTEST_MAIN(TestShellServices)
#include "TestShellServices.moc"

/*
 * Checks the update offer in two layers: the dialog on its own, and the complete check against a
 * local HTTP server. For the dialog, a scripted step takes the place of the download; pressing the
 * update button runs it, and the dialog's result code tells how it ended. For the complete check,
 * a plain function answers in place of the dialog while the version file comes from the server.
 * Message boxes and opened addresses are recorded instead of shown, and message sinks and changed
 * texts are put back because they are shared by the whole process.
 */
#include "gui/SelfUpdateDialog.h"
#include "gui/UpdateCheck.h"
#include "gui/WindowTexts.h"
#include "platform/MessageBoxSink.h"

#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString Page = u"https://www.tamberlin.example/ravelle/download"_qs;

// The update step as the dialog sees it: reports progress, may press a button of the
// dialog meanwhile, then ends as told.
struct TStep
{
    // Progress values reported in this order, with a look at the cancel state after each one. An
    // empty list goes straight to the outcome.
    QList<qint32> Positions;
    // Belongs to the dialog, so it can be set only after the dialog exists; the step reads it when
    // it runs.
    QPushButton* PressDuring = nullptr;
    bool Succeeds = true;
    // Stays 0 when the dialog closed without starting the update.
    int Runs = 0;
    bool CancelSeen = false;

    // The returned function refers to this object, so the step must outlive the dialog. Fields
    // changed after the function was handed over still take effect.
    TUpdateProceedProc Proc()
    {
        return [this](const TUpdateProgressProc& progress, const TUpdateCancelProc& cancel,
                      const TUpdateFailureProc& failure) {
            ++Runs;
            for (const qint32 position : Positions) {
                progress(position);
                // The click arrives in the middle of the step, as it would from a user who loses
                // patience during a download.
                if (PressDuring)
                    QTest::mouseClick(PressDuring, Qt::LeftButton);
                // Asked after the click, so a press of Later at the first position ends the step
                // there.
                if (cancel()) {
                    CancelSeen = true;
                    // Both unsuccessful ways out report the failure before they return false.
                    failure();
                    return false;
                }
            }
            if (!Succeeds)
                failure();
            return Succeeds;
        };
    }
};

} // namespace

class TestSelfUpdateDialog : public QObject
{
    Q_OBJECT

private:
    // Addresses the dialog wanted to open, in order; no browser starts.
    QStringList FBrowsed;

    // Shows a dialog with a fixed offer around the given step. With installsInPlace false, the
    // update button leads to the download page and the step is not run.
    std::unique_ptr<TfmSelfUpdate> Dialog(TStep& step, bool installsInPlace = true)
    {
        auto dialog = std::make_unique<TfmSelfUpdate>(
            nullptr, [this](const QString& url) { FBrowsed << url; });
        dialog->SetUpdate(u"3.0.1.0"_qs, u"Faster loading"_qs, step.Proc(), u"Download page"_qs,
                          Page, installsInPlace);
        dialog->show();
        return dialog;
    }

    template <typename T>
    static T* Find(QWidget* dialog, const QString& name)
    {
        T* child = dialog->findChild<T*>(name);
        Q_ASSERT(child);
        return child;
    }

private slots:
    void init() { FBrowsed.clear(); }

    void showsTheOffer()
    {
        TStep step;
        const auto dialog = Dialog(step);
        QCOMPARE(dialog->windowTitle(), u"Auto Update"_qs);
        QCOMPARE(Find<QLabel>(dialog.get(), u"laVersion"_qs)->text(),
                 u"New version 3.0.1.0 is available!"_qs);
        QCOMPARE(Find<QLabel>(dialog.get(), u"laDescription"_qs)->text(),
                 u"Additional details:"_qs);
        QPlainTextEdit* description = Find<QPlainTextEdit>(dialog.get(), u"meDescription"_qs);
        QCOMPARE(description->toPlainText(), u"Faster loading"_qs);
        QVERIFY(description->isReadOnly());
        QLabel* link = Find<QLabel>(dialog.get(), u"www"_qs);
        QCOMPARE(link->text(), u"Download page"_qs);
        // The label reads Download page while the address it opens sits in the tool tip.
        QCOMPARE(link->toolTip(), Page);
        QPushButton* update = Find<QPushButton>(dialog.get(), u"btUpdate"_qs);
        QCOMPARE(update->text(), u"Update Now"_qs);
        // Being the default button, it also answers to Enter.
        QVERIFY(update->isDefault());
        QCOMPARE(Find<QPushButton>(dialog.get(), u"btLater"_qs)->text(), u"Later"_qs);
        // There is nothing to report before the update starts.
        QVERIFY(Find<QProgressBar>(dialog.get(), u"ProgressBar1"_qs)->isHidden());
    }

    // The version comes from the server: shown as plain text on one line, cut to a width
    // that keeps the dialog on the screen.
    void versionLineIsPlainText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markup") << u"<h1>3.1</h1><img src=/x.png>"_qs
                                << u"New version <h1>3.1</h1><img src=/x.png> is available!"_qs;
        // The four line break characters in a row become a single space.
        QTest::newRow("line breaks") << u"3.1\r\n\r\n4"_qs << u"New version 3.1 4 is available!"_qs;
        // Where the text is cut depends on the font, so the expected text is left empty and the
        // test looks for the ellipsis at the end instead.
        QTest::newRow("30,000 digits") << QString(30000, u'9') << QString();
    }

    void versionLineIsPlainText()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        TStep step;
        auto dialog = std::make_unique<TfmSelfUpdate>();
        dialog->SetUpdate(version, QString(), step.Proc(), Page, Page, true);
        dialog->show();
        QLabel* line = Find<QLabel>(dialog.get(), u"laVersion"_qs);
        // With automatic detection Qt would render the h1 and img tags of the first row instead of
        // showing them.
        QCOMPARE(line->textFormat(), Qt::PlainText);
        if (!shown.isEmpty())
            QCOMPARE(line->text(), shown);
        else
            QVERIFY(line->text().endsWith(u'\u2026'));
        // Uncut, the 30,000 digits would stretch the window far past this limit.
        QVERIFY(dialog->width() < 1000);
    }

    void translates()
    {
        TStep step;
        const auto dialog = Dialog(step);
        QCOMPARE(dialog->GetTranslateSectionName(), u"TfmSelfUpdate"_qs);
        dialog->Translate(31001, u"Aktualisierung"_qs);
        dialog->Translate(31002, u"Neue Version %s!"_qs);
        dialog->Translate(31003, u"Details"_qs);
        dialog->Translate(31004, u"Jetzt"_qs);
        dialog->Translate(31005, u"Sp\u00e4ter"_qs);
        QCOMPARE(dialog->windowTitle(), u"Aktualisierung"_qs);
        QCOMPARE(Find<QLabel>(dialog.get(), u"laVersion"_qs)->text(), u"Neue Version 3.0.1.0!"_qs);
        QCOMPARE(Find<QLabel>(dialog.get(), u"laDescription"_qs)->text(), u"Details"_qs);
        QCOMPARE(Find<QPushButton>(dialog.get(), u"btUpdate"_qs)->text(), u"Jetzt"_qs);
        QCOMPARE(Find<QPushButton>(dialog.get(), u"btLater"_qs)->text(), u"Sp\u00e4ter"_qs);
    }

    void updateNow_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("result");
        QTest::newRow("new version started") << true << int(mrOk);
        QTest::newRow("update failed") << false << int(mrAbort);
    }

    // Runs the step to its end. The outcome is decided after the last position, so the bar stands
    // at 100 in the failing row too and the result code alone tells the two apart.
    void updateNow()
    {
        QFETCH(bool, succeeds);
        TStep step;
        step.Positions = {0, 50, 100};
        step.Succeeds = succeeds;
        const auto dialog = Dialog(step);
        QPushButton* update = Find<QPushButton>(dialog.get(), u"btUpdate"_qs);
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(step.Runs, 1);
        QTEST(dialog->result(), "result");
        // Once pressed, the button stays disabled, so the step cannot be started a second time.
        QVERIFY(!update->isEnabled());
        QProgressBar* progress = Find<QProgressBar>(dialog.get(), u"ProgressBar1"_qs);
        // The dialog has closed by now and none of its children is visible any more; isHidden
        // still tells whether the bar itself was hidden.
        QVERIFY(!progress->isHidden());
        QCOMPARE(progress->value(), 100);
        QVERIFY(!dialog->isVisible());
    }

    void laterStopsTheDownload()
    {
        TStep step;
        step.Positions = {10, 20, 30};
        const auto dialog = Dialog(step);
        // Set after Dialog has handed over the step, which works because the step is read when it
        // runs.
        step.PressDuring = Find<QPushButton>(dialog.get(), u"btLater"_qs);
        QTest::mouseClick(Find<QPushButton>(dialog.get(), u"btUpdate"_qs), Qt::LeftButton);
        QVERIFY(step.CancelSeen);
        // Stopping a running update gives mrAbort, whereas Later before the start gives mrCancel.
        QCOMPARE(dialog->result(), int(mrAbort));
        // The click came at the first of 10, 20 and 30, so the later positions were not reported.
        QCOMPARE(Find<QProgressBar>(dialog.get(), u"ProgressBar1"_qs)->value(), 10);
    }

    void laterBeforeTheDownload()
    {
        TStep step;
        const auto dialog = Dialog(step);
        QTest::mouseClick(Find<QPushButton>(dialog.get(), u"btLater"_qs), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(mrCancel));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(step.Runs, 0);

        // The first dialog is closed, so Escape is tried on a new one and has to count as Later.
        const auto again = Dialog(step);
        QTest::keyClick(again.get(), Qt::Key_Escape);
        QCOMPARE(again->result(), int(mrCancel));
    }

    // A program under /usr belongs to the package manager: the download page instead.
    void installedByPackageManager()
    {
        TStep step;
        const auto dialog = Dialog(step, false);
        QTest::mouseClick(Find<QPushButton>(dialog.get(), u"btUpdate"_qs), Qt::LeftButton);
        QCOMPARE(step.Runs, 0);
        QCOMPARE(FBrowsed, QStringList{Page});
        // Nothing was updated, so the caller sees the same result as for Later.
        QCOMPARE(dialog->result(), int(mrCancel));
    }

    void linkOpensItsAddress()
    {
        TStep step;
        const auto dialog = Dialog(step);
        QLabel* link = Find<QLabel>(dialog.get(), u"www"_qs);
        QTest::mouseClick(link, Qt::LeftButton);
        // Without a tool tip the label's own text is used as the address, which is why the second
        // entry below is Download page.
        link->setToolTip(QString());
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(FBrowsed, (QStringList{Page, u"Download page"_qs}));
        // Following the link does not settle the offer, so the dialog remains open.
        QVERIFY(dialog->isVisible());
    }

    // The menu command's messages: one for up to date and one for a failed update, none
    // when the server cannot be reached or the user chose "Later".
    void checkMessages_data()
    {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<int>("status");
        QTest::addColumn<quint16>("dialogResult");
        QTest::addColumn<QString>("message");
        // The product below is 1.0.0, so the same number from the server means up to date, while
        // 99.0 in the next rows is newer and leads to an offer.
        QTest::newRow("up to date") << QByteArray("version=1.0.0") << 200 << quint16(0)
                                    << u"The application is up to date"_qs;
        // The result is the one the dialog gives after a failed update.
        QTest::newRow("update failed") << QByteArray("version=99.0") << 200 << quint16(mrAbort)
                                       << u"Updates are not available at this moment"_qs;
        // An empty text means that no message box may appear.
        QTest::newRow("later") << QByteArray("version=99.0") << 200 << quint16(mrCancel)
                               << QString();
        // Asked for by the user, the check always answers, also without the server.
        QTest::newRow("server unavailable")
            << QByteArray() << 503 << quint16(0)
            << u"Could not reach the update server: HTTP status 503"_qs;
        QTest::newRow("up to date, in the window's language")
            << QByteArray("version=1.0.0") << 200 << quint16(0) << u"Aktuell"_qs;
    }

    void checkMessages()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(int, status);
        QFETCH(quint16, dialogResult);
        QFETCH(QString, message);
        // This row changes the text with number 10045, which the check shows when there is nothing
        // newer.
        if (message == u"Aktuell")
            TranslateWindowText(10045, message);
        TLocalHttpServer server;
        // The response is registered by path alone; the request carries ?version=1.0.0 as well.
        server.Serve("/ravelle.inf", {.Status = status, .Body = versionFile});
        QStringList shown;
        SetMessageBoxSink([&shown](const QString& text, int flags, const QString&) {
            shown << text;
            return (flags & MB_ICONMASK) == MB_ICONINFORMATION ? IDOK : IDABORT;
        });
        const TUpdateProduct product{u"1.0.0"_qs, server.Url(u"/ravelle.inf?version=1.0.0"_qs),
                                     server.Url(u"/ravelle.zip?version=1.0.0"_qs),
                                     u"Ravelle.zip"_qs, Page};
        // Answers for the user with the row's result and does not call the update step, so no
        // archive is downloaded.
        const auto dialog = [dialogResult](const QString&, const QString&,
                                           const TUpdateProceedProc&, const QString&,
                                           const QString&, bool) { return dialogResult; };
        const auto start = [](const QString&, const QStringList&) { return false; };
        RunUpdateCheck(nullptr, product, dialog, start);
        // The sink refers to a local list and the text change outlives this row. Both are undone
        // before the comparison, since a failing QCOMPARE leaves the function at once.
        SetMessageBoxSink(TMessageBoxSink());
        TranslateWindowText(10045, u"The application is up to date"_qs);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A server that sends a byte now and then keeps the check waiting up to its deadline;
    // meanwhile the waiting dialog takes clicks, and its Cancel ends the check quietly.
    void cancelWhileTheServerTrickles()
    {
        TLocalHttpServer server;
        server.Serve("/ravelle.inf",
                     {.Body = "version=99.0\n", .Mode = TLocalHttpServer::TResponse::Trickle});
        QStringList shown;
        SetMessageBoxSink([&shown](const QString& text, int, const QString&) {
            shown << text;
            return IDOK;
        });
        // RunUpdateCheck does not return until the check is over, so the click has to come from a
        // timer that fires in the event loop running meanwhile.
        QTimer clicker;
        connect(&clicker, &QTimer::timeout, [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // The waiting dialog is not handed to the caller, so it is looked up among the
                // top-level windows. Ticks before it appears or after it closes find nothing to
                // click.
                if (window->objectName() == u"dlgCheckingForUpdates" && window->isVisible())
                    QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        // Repeats every 20 ms because the moment the dialog appears is not known.
        clicker.start(20);
        const TUpdateProduct product{u"1.0.0"_qs, server.Url(u"/ravelle.inf"_qs),
                                     server.Url(u"/ravelle.zip"_qs), u"Ravelle.zip"_qs, Page};
        int offered = 0;
        const auto dialog = [&offered](const QString&, const QString&, const TUpdateProceedProc&,
                                       const QString&, const QString&, bool) {
            ++offered;
            return quint16(mrCancel);
        };
        const auto start = [](const QString&, const QStringList&) { return false; };
        const quint16 result = RunUpdateCheck(nullptr, product, dialog, start);
        SetMessageBoxSink(TMessageBoxSink());
        // Cancelling counts as no check at all, and so neither an offer nor a message follows.
        QCOMPARE(result, quint16(TSelfUpdater::NotChecked));
        QCOMPARE(offered, 0);
        QCOMPARE(shown, QStringList());
    }
};

QTEST_MAIN(TestSelfUpdateDialog)
#include "TestSelfUpdateDialog.moc"

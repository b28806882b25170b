/*
 * Drives the loading dialog's static interface through start, progress and end calls with a
 * hand-set millisecond clock, so half-second and one-second limits are tested without waiting. The
 * result of a progress call tells the reader whether to go on; a cancel, a closed dialog or a stop
 * request turns it to false. Because the state behind these calls is shared by all tests, each one
 * ends its load and gives the clock back afterwards.
 */
#include "gui/ImportLoading.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The dialog's timing, with a clock the test moves by hand.
class TestImportLoading : public QObject
{
    Q_OBJECT

private:
    // The clock function installed by init reads this value, so it stands still between calls of
    // At.
    quint32 FNow = 0;

    // Sets the time first and then makes the call, so that the call sees the new time. The result
    // is that of Loading: false asks the reader to stop.
    bool At(quint32 now, TLoadMode loadmode, int progress = 0)
    {
        FNow = now;
        return TfmImportLoading::Loading(loadmode, progress);
    }

    // Valid only while a dialog exists, since Current is null before the dialog appears and after
    // the load has ended.
    static QString Shown()
    {
        return TfmImportLoading::Current()->findChild<QLabel*>(u"laProgress"_qs)->text();
    }

private slots:
    void init()
    {
        // Far from zero, as the system's clock is, and across its wrap to 0.
        FNow = 0;
        TfmImportLoading::SetClock([this] { return FNow; });
    }

    void cleanup()
    {
        // Ends a load that a failed check or a test without its own End left open, while the
        // test's clock is still installed. The clock is dropped afterwards because its function
        // refers to this object.
        At(FNow, TLoadMode::End);
        TfmImportLoading::SetClock({});
    }

    void aShortLoadShowsNoDialog()
    {
        QVERIFY(At(100'000, TLoadMode::Start));
        // The last step is exactly 500 ms after the start and still shows nothing; the dialog
        // needs more than that, as the 501 ms step of the next test shows.
        for (quint32 t = 100'000; t <= 100'500; t += 50)
            QVERIFY(At(t, TLoadMode::Progress, int(t)));
        QVERIFY(!TfmImportLoading::Current());
        QVERIFY(At(100'500, TLoadMode::End));
    }

    void theDialogAppearsAfterHalfASecondWithTheCount_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::newRow("ordinary") << quint32(5'000'000);
        // 0xFFFFFF00 lies 256 ms before the 32-bit clock wraps: start + 400 becomes 144 and start
        // + 501 becomes 245. Elapsed time must be taken as an unsigned difference, for a
        // comparison of the raw values would see time running backwards.
        QTest::newRow("clock wraps") << quint32(0xFFFFFF00);
    }

    void theDialogAppearsAfterHalfASecondWithTheCount()
    {
        QFETCH(quint32, start);
        At(start, TLoadMode::Start);
        QVERIFY(At(start + 400, TLoadMode::Progress, 10));
        QVERIFY(!TfmImportLoading::Current());
        QVERIFY(At(start + 501, TLoadMode::Progress, 20));
        QVERIFY(TfmImportLoading::Current());
        QVERIFY(TfmImportLoading::Current()->isVisible());
        QCOMPARE(Shown(), u"Loaded so far: 20"_qs);
        // Checks come at most every half second, the count changes at most once a second.
        QVERIFY(At(start + 900, TLoadMode::Progress, 30));
        QCOMPARE(Shown(), u"Loaded so far: 20"_qs);
        // 599 ms after the dialog appeared a check is due, but the count is not yet a second old
        // and stays at 20. At start + 1700 it is 1199 ms old, and 50 replaces it.
        QVERIFY(At(start + 1100, TLoadMode::Progress, 40));
        QCOMPARE(Shown(), u"Loaded so far: 20"_qs);
        QVERIFY(At(start + 1700, TLoadMode::Progress, 50));
        QCOMPARE(Shown(), u"Loaded so far: 50"_qs);
        QVERIFY(At(start + 1800, TLoadMode::End));
        QVERIFY(!TfmImportLoading::Current());
    }

    void cancelStopsTheReaderAtTheNextCheckOnly()
    {
        At(1'000'000, TLoadMode::Start);
        At(1'000'600, TLoadMode::Progress, 1);
        auto* cancel = TfmImportLoading::Current()->findChild<QPushButton*>(u"btCancel"_qs);
        QCOMPARE(cancel->text(), u"Cancel"_qs);
        cancel->click();
        // Only 100 ms have passed since the last check, so the click has no effect yet. The call
        // at 1'001'200 is 600 ms after that check and reports the cancel.
        QVERIFY(At(1'000'700, TLoadMode::Progress, 2));
        QVERIFY(!At(1'001'200, TLoadMode::Progress, 3));
        QVERIFY(At(1'001'300, TLoadMode::End));
        QVERIFY(!TfmImportLoading::Current());

        // The next load starts afresh.
        At(2'000'000, TLoadMode::Start);
        QVERIFY(At(2'000'600, TLoadMode::Progress, 1));
        // Two checks that are both due, 600 ms apart: a cancel left over from the load before
        // would turn one of them to false.
        QVERIFY(At(2'001'200, TLoadMode::Progress, 2));
    }

    void closingTheDialogCountsAsCancel()
    {
        At(1'000'000, TLoadMode::Start);
        At(1'000'600, TLoadMode::Progress, 1);
        TfmImportLoading::Current()->close();
        // Closing hides the dialog but does not end the load: Current still returns it, and the
        // reader learns of the cancel at its next due check.
        QVERIFY(!TfmImportLoading::Current()->isVisible());
        QVERIFY(!At(1'001'200, TLoadMode::Progress, 2));
    }

    void aStopRequestEndsTheRunningLoad()
    {
        At(1'000'000, TLoadMode::Start);
        // The request comes before any dialog exists, so it has to be kept with the load and not
        // with a button. The Start at 2'000'000 clears it again.
        TfmImportLoading::RequestStop();
        QVERIFY(!At(1'000'600, TLoadMode::Progress, 1));
        At(1'000'700, TLoadMode::End);
        At(2'000'000, TLoadMode::Start);
        QVERIFY(At(2'000'600, TLoadMode::Progress, 1));
    }
};

QTEST_MAIN(TestImportLoading)
#include "TestImportLoading.moc"

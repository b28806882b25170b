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
    quint32 FNow = 0;

    bool At(quint32 now, int loadmode, int progress = 0)
    {
        FNow = now;
        return TfmImportLoading::Loading(loadmode, progress);
    }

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
        At(FNow, 2);
        TfmImportLoading::SetClock({});
    }

    void aShortLoadShowsNoDialog()
    {
        QVERIFY(At(100'000, 0));
        for (quint32 t = 100'000; t <= 100'500; t += 50)
            QVERIFY(At(t, 1, int(t)));
        QVERIFY(!TfmImportLoading::Current());
        QVERIFY(At(100'500, 2));
    }

    void theDialogAppearsAfterHalfASecondWithTheCount_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::newRow("ordinary") << quint32(5'000'000);
        QTest::newRow("clock wraps") << quint32(0xFFFFFF00);
    }

    void theDialogAppearsAfterHalfASecondWithTheCount()
    {
        QFETCH(quint32, start);
        At(start, 0);
        QVERIFY(At(start + 400, 1, 10));
        QVERIFY(!TfmImportLoading::Current());
        QVERIFY(At(start + 501, 1, 20));
        QVERIFY(TfmImportLoading::Current());
        QVERIFY(TfmImportLoading::Current()->isVisible());
        QCOMPARE(Shown(), u"Loaded so far: 20"_qs);
        // Checks come at most every half second, the count changes at most once a second.
        QVERIFY(At(start + 900, 1, 30));
        QCOMPARE(Shown(), u"Loaded so far: 20"_qs);
        QVERIFY(At(start + 1100, 1, 40));
        QCOMPARE(Shown(), u"Loaded so far: 20"_qs);
        QVERIFY(At(start + 1700, 1, 50));
        QCOMPARE(Shown(), u"Loaded so far: 50"_qs);
        QVERIFY(At(start + 1800, 2));
        QVERIFY(!TfmImportLoading::Current());
    }

    void cancelStopsTheReaderAtTheNextCheckOnly()
    {
        At(1'000'000, 0);
        At(1'000'600, 1, 1);
        auto* cancel = TfmImportLoading::Current()->findChild<QPushButton*>(u"btCancel"_qs);
        QCOMPARE(cancel->text(), u"Cancel"_qs);
        cancel->click();
        QVERIFY(At(1'000'700, 1, 2));
        QVERIFY(!At(1'001'200, 1, 3));
        QVERIFY(At(1'001'300, 2));
        QVERIFY(!TfmImportLoading::Current());

        // The next load starts afresh.
        At(2'000'000, 0);
        QVERIFY(At(2'000'600, 1, 1));
        QVERIFY(At(2'001'200, 1, 2));
    }

    void closingTheDialogCountsAsCancel()
    {
        At(1'000'000, 0);
        At(1'000'600, 1, 1);
        TfmImportLoading::Current()->close();
        QVERIFY(!TfmImportLoading::Current()->isVisible());
        QVERIFY(!At(1'001'200, 1, 2));
    }

    void aStopRequestEndsTheRunningLoad()
    {
        At(1'000'000, 0);
        TfmImportLoading::RequestStop();
        QVERIFY(!At(1'000'600, 1, 1));
        At(1'000'700, 2);
        At(2'000'000, 0);
        QVERIFY(At(2'000'600, 1, 1));
    }
};

QTEST_MAIN(TestImportLoading)
#include "TestImportLoading.moc"

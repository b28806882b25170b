#include "settings/SettingsKeys.h"

#include "settings/Storage.h"
#include "support/ScopedUserFolders.h"

#include <QTest>

class TestSettingsKeys : public QObject
{
    Q_OBJECT

private slots:
    void inputDateFormat_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order");
        QTest::newRow("absent takes the system's order") << false << QString() << 1;
        QTest::newRow("day first") << true << u"1"_qs << 1;
        QTest::newRow("year first") << true << u"2"_qs << 2;
        QTest::newRow("month first") << true << u"0"_qs << 0;
        QTest::newRow("out of range becomes 0") << true << u"7"_qs << 0;
        QTest::newRow("five becomes 0") << true << u"5"_qs << 0;
        QTest::newRow("negative becomes 0") << true << u"-3"_qs << 0;
        QTest::newRow("unreadable takes the system's order") << true << u"abc"_qs << 1;
        QTest::newRow("minus one counts as unreadable") << true << u"-1"_qs << 1;
        QTest::newRow("empty takes the system's order") << true << QString() << 1;
    }

    void inputDateFormat()
    {
        QFETCH(bool, stored);
        QFETCH(QString, text);
        QFETCH(int, order);
        TScopedUserFolders folders;
        TStorage storage;
        storage.AssignFile(folders.ConfigHome() + u"/Ravelle.ini"_qs);
        if (stored)
            storage.WriteString(SettingsKey::InputDateFormat, text);
        QCOMPARE(ReadInputDateFormat(storage, 1), order);
    }

    void systemOrderOutOfRangeBecomesZero()
    {
        TStorage storage;
        QCOMPARE(ReadInputDateFormat(storage, 3), 0);
    }

    // The formats in force when nothing is stored are the first ones offered.
    void defaultsLeadTheirLists()
    {
        QCOMPARE(SettingsDefault::CurrencyFormats().first(), SettingsDefault::CurrencyFormat.toString());
        QCOMPARE(SettingsDefault::SharesFormats().first(), SettingsDefault::SharesFormat.toString());
        QCOMPARE(SettingsDefault::DateFormats().first(), SettingsDefault::DateFormat.toString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "TestSettingsKeys.moc"

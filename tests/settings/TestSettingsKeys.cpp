/*
 * Checks how settings are read and written through typed keys: a stored value comes back in the
 * key's type, and an absent one gives the key's own default or the one passed in the call. The
 * date order has its own table, because its text is narrowed to 0, 1 or 2 and the system's order
 * stands in when nothing readable is stored. Each test builds its own TStorage, so no value
 * carries over between rows.
 */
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
        // -1 yields the fallback 1 while -3 yields 0, so a range check alone would not give both
        // results.
        QTest::newRow("minus one counts as unreadable") << true << u"-1"_qs << 1;
        QTest::newRow("empty takes the system's order") << true << QString() << 1;
    }

    void inputDateFormat()
    {
        QFETCH(bool, stored);
        QFETCH(QString, text);
        QFETCH(int, order);
        // Declared before the storage and therefore destroyed after it.
        TScopedUserFolders folders;
        TStorage storage;
        storage.AssignFile(folders.ConfigHome() + u"/Ravelle.ini"_qs);
        // The absent row must skip the write, since an empty stored text is a case of its own.
        if (stored)
            storage.WriteString(SettingsKey::InputDateFormat, text);
        // The fallback is 1 and an out-of-range number gives 0, so the two outcomes cannot be
        // confused.
        QCOMPARE(ReadInputDateFormat(storage, 1), order);
    }

    void systemOrderOutOfRangeBecomesZero()
    {
        TStorage storage;
        // Without a file nothing is stored, so the fallback 3 is used and is itself checked
        // against the range.
        QCOMPARE(ReadInputDateFormat(storage, 3), 0);
    }

    // Each key reads its own default when absent, and its type when stored.
    void typedReadsAndWrites()
    {
        TScopedUserFolders folders;
        TStorage storage;
        storage.AssignFile(folders.ConfigHome() + u"/Ravelle.ini"_qs);
        QCOMPARE(ReadSetting(storage, SettingsKey::OpenAfterSave), true);
        QCOMPARE(ReadSetting(storage, SettingsKey::CsvFormulaGuard), true);
        QCOMPARE(ReadSetting(storage, SettingsKey::CsvBom), false);
        QCOMPARE(ReadSetting(storage, SettingsKey::FixReferences), false);
        QCOMPARE(ReadSetting(storage, SettingsKey::DateFormat), u"YYYY-MM-DD"_qs);
        QCOMPARE(ReadSetting(storage, SettingsKey::DateFormatList),
                 SettingsKey::DateFormatList.Default);
        // Here the default comes from the call.
        QCOMPARE(ReadSetting(storage, SettingsKey::FormTop, 17), 17);
        QCOMPARE(ReadSetting(storage, SettingsKey::Language, u"de"_qs), u"de"_qs);

        WriteSetting(storage, SettingsKey::OpenAfterSave, false);
        WriteSetting(storage, SettingsKey::FormTop, -5);
        WriteSetting(storage, SettingsKey::DateFormat, u"DD.MM.YYYY"_qs);
        WriteSetting(storage, SettingsKey::DateFormatList, {u"DD.MM.YYYY"_qs});
        // Makes the comparisons below depend on what the file holds.
        storage.Reload();
        QCOMPARE(ReadSetting(storage, SettingsKey::OpenAfterSave), false);
        QCOMPARE(ReadSetting(storage, SettingsKey::FormTop, 17), -5);
        QCOMPARE(ReadSetting(storage, SettingsKey::DateFormat), u"DD.MM.YYYY"_qs);
        QCOMPARE(ReadSetting(storage, SettingsKey::DateFormatList), QStringList{u"DD.MM.YYYY"_qs});
    }

    // The formats in force when nothing is stored are the first ones offered.
    void defaultsLeadTheirLists()
    {
        // first() needs a list with at least one entry, so the offered lists must not be empty.
        QCOMPARE(SettingsKey::CurrencyFormatList.Default.first(),
                 SettingsKey::CurrencyFormat.Default.toString());
        QCOMPARE(SettingsKey::SharesFormatList.Default.first(),
                 SettingsKey::SharesFormat.Default.toString());
        QCOMPARE(SettingsKey::DateFormatList.Default.first(),
                 SettingsKey::DateFormat.Default.toString());
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "TestSettingsKeys.moc"

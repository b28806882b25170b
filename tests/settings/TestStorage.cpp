/*
 * Checks a settings store kept in an INI file: the exact bytes it writes, what reads return for
 * absent or malformed text, and which files it must leave untouched. Before each test init
 * provides new user folders, a file name and default regional settings, and cleanup detaches the
 * two application-wide stores before the folders go. Tests typically write through one TStorage
 * and compare with the raw bytes or with a second store on the same file, because the writing
 * store can answer from memory. The last tests cover how InitSettingsFiles chooses the files of
 * the application-wide stores.
 */
#include "settings/Storage.h"

#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"
#include "settings/SettingsKeys.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedUserFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cmath>
#include <limits>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Numbers the texts from 0, so a prefix "d" and a count of 2 give d0 and d1. A leftover, missing
// or misplaced item then shows in a plain list comparison.
QStringList Items(const QString& prefix, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(prefix + QString::number(i));
    return items;
}

// Changes just the two fields that the date and float texts depend on; the others keep the values
// of a default-constructed object.
TRegionalSettings Regional(const QString& shortDateFormat, QChar decimalSeparator)
{
    TRegionalSettings settings;
    settings.ShortDateFormat = shortDateFormat;
    settings.DecimalSeparator = decimalSeparator;
    return settings;
}

} // namespace

// Qt Test runs all test functions on one object, so the two fields outlive a single test. init and
// cleanup run around each data row too, which is why rows can reuse the same file name.
class TestStorage : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that cleanup can end the folders' life at a chosen moment, after the
    // application-wide stores have let go of their files.
    std::unique_ptr<TScopedUserFolders> FFolders;
    // Only a name at first: the file does not exist until a test writes it or a store saves to it.
    QString FFile;

    // A second store on the same file sees only what reached the disk.
    QString ReadFromDisk(QStringView key, const QString& defaultValue = QString()) const
    {
        TStorage fresh;
        fresh.AssignFile(FFile);
        // Reads the stored text as it stands, so dates and numbers can be compared in the form
        // they have in the file.
        return fresh.ReadString(key, defaultValue);
    }

private slots:
    void init()
    {
        // cleanup has already emptied the pointer, so two sets of folders never overlap. This has
        // to come first, because the file name is built from the new folder.
        FFolders = std::make_unique<TScopedUserFolders>();
        FFile = FFolders->ConfigHome() + u"/test.ini"_qs;
        // The regional settings are shared by the whole process; without this, a comma or a date
        // format set by one test would change the results of later ones.
        TRegionalSettings::SetCurrent(TRegionalSettings());
    }

    void cleanup()
    {
        // An empty name detaches a store from its file. Both stores outlive the test, so they must
        // be detached before the folders are released, or they would still name files there.
        AppStorage().AssignFile(QString());
        CompanyStorage().AssignFile(QString());
        FFolders.reset();
    }

    void withoutFileReadsGiveDefaultsAndWritesDoNothing()
    {
        TStorage storage;
        // These writes are dropped, not kept for a later file: the reads below give their defaults
        // and the key does not count as stored.
        storage.WriteString(SettingsKey::LoadPath, u"x"_qs);
        storage.WriteStringList(SettingsKey::DateFormatList, {u"a"_qs});
        QCOMPARE(storage.ReadString(SettingsKey::LoadPath, u"default"_qs), u"default"_qs);
        QCOMPARE(storage.ReadInteger(SettingsKey::FormTop, 42), 42);
        QVERIFY(!storage.ValueStored(SettingsKey::LoadPath));
        // Without a file the caller's list is left as it is. With a file that holds no count the
        // list is emptied instead, as the "no count" row of handWrittenLists expects.
        QStringList list{u"kept"_qs};
        storage.ReadStringList(SettingsKey::DateFormatList, list);
        QCOMPARE(list, QStringList{u"kept"_qs});
        QCOMPARE(storage.FileName(), QString());
        QCOMPARE(storage.StorageFolder(), QString());
    }

    void fileIsCreatedByTheFirstWrite()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        QCOMPARE(storage.FileName(), FFile);
        QCOMPARE(storage.ReadString(SettingsKey::Installed, QString()), QString());
        // Reading a missing key is not a change, so a flush afterwards has nothing to save and
        // must not create an empty file.
        storage.Flush();
        QVERIFY(!QFile::exists(FFile));
        storage.WriteString(SettingsKey::Installed, u"45000"_qs);
        QCOMPARE(FileBytes(FFile), QByteArray("[main]\ninstalled=45000\n"));
    }

    void strings_data()
    {
        QTest::addColumn<QString>("written");
        // Separate columns for the text passed in and the text expected back, because blanks and
        // line breaks do not survive.
        QTest::addColumn<QString>("read");
        QTest::newRow("path") << u"/home/user/My Statements/june.qfx"_qs
                              << u"/home/user/My Statements/june.qfx"_qs;
        QTest::newRow("non-ASCII") << u"Zürich – €5"_qs << u"Zürich – €5"_qs;
        QTest::newRow("semicolons and parentheses") << u"0.00;(0.00)"_qs << u"0.00;(0.00)"_qs;
        // A comment character counts only at the start of a line; after "loadpath=" it belongs to
        // the value.
        QTest::newRow("comment characters first") << u"#YYYY-MM-DD#"_qs << u"#YYYY-MM-DD#"_qs;
        QTest::newRow("semicolon first") << u";x"_qs << u";x"_qs;
        QTest::newRow("equals sign and brackets") << u"a=b [main]"_qs << u"a=b [main]"_qs;
        QTest::newRow("empty") << QString() << QString();
        // Blanks are cut at both ends but kept inside, so "  x y \t" becomes "x y".
        QTest::newRow("surrounding blanks not kept") << u"  x y \t"_qs << u"x y"_qs;
        QTest::newRow("line break ends the text") << u"first\nsecond"_qs << u"first"_qs;
        QTest::newRow("carriage return ends the text") << u"first\rsecond"_qs << u"first"_qs;
    }

    void strings()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::LoadPath, written);
        // The writing store must already return the shortened text and not the one it was given;
        // otherwise a setting would change its value once the file is read again.
        QCOMPARE(storage.ReadString(SettingsKey::LoadPath, u"default"_qs), read);
        QCOMPARE(ReadFromDisk(SettingsKey::LoadPath, u"default"_qs), read);
        QVERIFY(storage.ValueStored(SettingsKey::LoadPath));
    }

    // A text with line breaks must not smuggle sections or keys into the file.
    void lineBreaksCannotAddKeys()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        // Written as it stands, this text would put "installed=1" and "language=xx" on lines of
        // their own. Cutting at the first line break leaves just "a". List items need the same
        // cut, hence the second write.
        storage.WriteString(SettingsKey::LoadPath, u"a\n[main]\r\ninstalled=1\nlanguage=xx"_qs);
        storage.WriteStringList(SettingsKey::DateFormatList, {u"b\ninstalled=2"_qs});
        TStorage fresh;
        fresh.AssignFile(FFile);
        QVERIFY(!fresh.ValueStored(SettingsKey::Installed));
        QVERIFY(!fresh.ValueStored(SettingsKey::Language));
        // Shows the layout of a list: its count is stored under the key in [main], and the items
        // are numbered from 0 in a section named after [main] and the key, set off by two blank
        // lines.
        QCOMPARE(
            FileBytes(FFile),
            QByteArray("[main]\nloadpath=a\nDateFormatList=1\n\n\n[main_DateFormatList]\n0=b\n"));
    }

    void integers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("decimal") << u"17"_qs << 17;
        QTest::newRow("negative") << u"-5"_qs << -5;
        QTest::newRow("plus sign") << u"+5"_qs << 5;
        QTest::newRow("hexadecimal") << u"0x1F"_qs << 31;
        QTest::newRow("hexadecimal, letter case ignored") << u"0X1f"_qs << 31;
        // Eight hexadecimal digits are taken as a 32-bit pattern, so all bits set gives -1. The
        // row with 0x100000000 needs a 33rd bit and gives the default.
        QTest::newRow("hexadecimal, all 32 bits") << u"0xFFFFFFFF"_qs << -1;
        QTest::newRow("largest") << u"2147483647"_qs << 2147483647;
        // One more than the largest int. It must give the default and not wrap round to a negative
        // number.
        QTest::newRow("too large") << u"2147483648"_qs << 42;
        QTest::newRow("hexadecimal, too long") << u"0x100000000"_qs << 42;
        QTest::newRow("hexadecimal, no digits") << u"0x"_qs << 42;
        QTest::newRow("hexadecimal, prefix twice") << u"0x0x1"_qs << 42;
        // A leading zero does not switch to base 8, which would give 8 here.
        QTest::newRow("octal look is decimal") << u"010"_qs << 10;
        QTest::newRow("letters") << u"abc"_qs << 42;
        QTest::newRow("trailing letters") << u"12abc"_qs << 42;
        QTest::newRow("fraction") << u"1.5"_qs << 42;
        QTest::newRow("empty") << QString() << 42;
    }

    void integers()
    {
        QFETCH(QString, stored);
        QFETCH(int, read);
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::FormTop, stored);
        // No row stores the number 42, so a result of 42 means that the default was used.
        QCOMPARE(storage.ReadInteger(SettingsKey::FormTop, 42), read);
    }

    void booleans_data()
    {
        QTest::addColumn<QString>("stored");
        // Reading with both defaults tells a value from a fallback: equal results mean the text
        // was understood, while false and then true means each default came through.
        QTest::addColumn<bool>("readWithDefaultFalse");
        QTest::addColumn<bool>("readWithDefaultTrue");
        QTest::newRow("one") << u"1"_qs << true << true;
        QTest::newRow("zero") << u"0"_qs << false << false;
        QTest::newRow("two is true") << u"2"_qs << true << true;
        QTest::newRow("minus one is true") << u"-1"_qs << true << true;
        // Booleans are read as numbers, with anything but 0 being true, so the words "yes" and
        // "true" are not understood and give the default.
        QTest::newRow("yes is unreadable") << u"yes"_qs << false << true;
        QTest::newRow("true is unreadable") << u"true"_qs << false << true;
        QTest::newRow("empty") << QString() << false << true;
    }

    void booleans()
    {
        QFETCH(QString, stored);
        QFETCH(bool, readWithDefaultFalse);
        QFETCH(bool, readWithDefaultTrue);
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::OpenAfterSave, stored);
        QCOMPARE(storage.ReadBoolean(SettingsKey::OpenAfterSave, false), readWithDefaultFalse);
        QCOMPARE(storage.ReadBoolean(SettingsKey::OpenAfterSave, true), readWithDefaultTrue);
    }

    void numbersAreWrittenAsDecimalText()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteInteger(SettingsKey::FormTop, -7);
        storage.WriteBoolean(SettingsKey::OpenAfterSave, true);
        storage.WriteBoolean(SettingsKey::Maximized, false);
        // New keys are added in the order of the writes and in the spelling of the key, and a
        // boolean becomes 1 or 0.
        QCOMPARE(FileBytes(FFile),
                 QByteArray("[main]\nformtop=-7\nOpenAfterSave=1\nMaximized=0\n"));
        // Each default differs from the stored value, so a read that missed the key would fail.
        QCOMPARE(storage.ReadInteger(SettingsKey::FormTop, 0), -7);
        QCOMPARE(storage.ReadBoolean(SettingsKey::OpenAfterSave, false), true);
        QCOMPARE(storage.ReadBoolean(SettingsKey::Maximized, true), false);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("shortDateFormat");
        QTest::addColumn<QString>("stored");
        QTest::newRow("month first") << u"M/d/yyyy"_qs << u"3/5/2024"_qs;
        QTest::newRow("day first, two digits") << u"dd.MM.yyyy"_qs << u"05.03.2024"_qs;
        // Upper and lower case mean the same here, so "mm" is the month and not minutes as in Qt's
        // own formats.
        QTest::newRow("letters in any case") << u"YYYY-mm-DD"_qs << u"2024-03-05"_qs;
        // With two digits the century would be lost on reading, so the year is written as 2024
        // although the format says "yy".
        QTest::newRow("two-digit year is written in full") << u"M/d/yy"_qs << u"3/5/2024"_qs;
        QTest::newRow("literal text") << u"d. M. yyyy г."_qs << u"5. 3. 2024 г."_qs;
        // Qt's date formats would take h, a and s for hours, the half of the day and seconds; here
        // they must stay plain text, both in writing and in reading.
        QTest::newRow("letters Qt would read") << u"d/M/yyyy (has)"_qs << u"5/3/2024 (has)"_qs;
    }

    void dates()
    {
        QFETCH(QString, shortDateFormat);
        QFETCH(QString, stored);
        TRegionalSettings::SetCurrent(Regional(shortDateFormat, u'.'));
        TStorage storage;
        storage.AssignFile(FFile);
        // The fraction is the time of day, 0.75 being 18:00. Only the day is stored, so the read
        // below gives the whole number.
        storage.WriteDate(SettingsKey::Installed, Day(2024, 3, 5) + 0.75);
        QCOMPARE(ReadFromDisk(SettingsKey::Installed), stored);
        QCOMPARE(storage.ReadDate(SettingsKey::Installed, -1), Day(2024, 3, 5));
    }

    void unreadableDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("no such day") << u"2/30/2024"_qs;
        // init has put the default regional settings in force, and this text does not fit their
        // date order. The same text is readable under the year-first format in the table for
        // dates.
        QTest::newRow("other order") << u"2024-03-05"_qs;
        QTest::newRow("letters") << u"abc"_qs;
        QTest::newRow("empty") << QString();
    }

    void unreadableDates()
    {
        QFETCH(QString, stored);
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::Installed, stored);
        // The default 12.0 is itself a valid number of days, so it has to come back unchanged and
        // not be replaced by a special value.
        QCOMPARE(storage.ReadDate(SettingsKey::Installed, 12.0), 12.0);
    }

    void datesOutsideTheCalendarAreNotWritten_data()
    {
        QTest::addColumn<double>("date");
        // Every ordered comparison with NaN is false, so a check that only rejects dates that are
        // too small or too large would let it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("after 9999") << 1e12;
        QTest::newRow("before year 1") << -1e7;
    }

    void datesOutsideTheCalendarAreNotWritten()
    {
        QFETCH(double, date);
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteDate(SettingsKey::Installed, date);
        // The refused write must leave no key at all, not even one with an empty value, which
        // would count as stored.
        QVERIFY(!storage.ValueStored(SettingsKey::Installed));
    }

    void floats_data()
    {
        QTest::addColumn<QChar>("decimalSeparator");
        QTest::addColumn<double>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("point") << QChar(u'.') << 2.25 << u"2.25"_qs;
        // The separator follows the regional settings, and the text is the short "-0,1" and not a
        // long expansion of the binary fraction.
        QTest::newRow("comma") << QChar(u',') << -0.1 << u"-0,1"_qs;
        QTest::newRow("large") << QChar(u',') << 1.5e20 << u"1,5e+20"_qs;
    }

    void floats()
    {
        QFETCH(QChar, decimalSeparator);
        QFETCH(double, written);
        QFETCH(QString, stored);
        TRegionalSettings::SetCurrent(Regional(u"M/d/yyyy"_qs, decimalSeparator));
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteFloat(SettingsKey::FormTop, written);
        QCOMPARE(ReadFromDisk(SettingsKey::FormTop), stored);
        // QCOMPARE allows doubles a tiny relative difference, so the comparison of the stored text
        // above is the stricter of the two.
        QCOMPARE(storage.ReadFloat(SettingsKey::FormTop, 0), written);
    }

    void unreadableFloats_data()
    {
        QTest::addColumn<QString>("stored");
        // The comma is in force, so the point is refused. Skipping it as a thousands separator
        // would turn 1.5 into 15.
        QTest::newRow("point where the separator is a comma") << u"1.5"_qs;
        QTest::newRow("thousands separator") << u"1.000,5"_qs;
        QTest::newRow("letters") << u"abc"_qs;
        QTest::newRow("empty") << QString();
    }

    void unreadableFloats()
    {
        QFETCH(QString, stored);
        TRegionalSettings::SetCurrent(Regional(u"M/d/yyyy"_qs, u','));
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::FormTop, stored);
        QCOMPARE(storage.ReadFloat(SettingsKey::FormTop, 7.5), 7.5);
    }

    void keysIgnoreLetterCase()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        // Literal names are used in place of the key constants so that the spelling can vary.
        storage.WriteString(u"LoadPath", u"a"_qs);
        // Updates the entry made by the line above. The first spelling, LoadPath, stays in the
        // file with the new value b.
        storage.WriteString(u"LOADPATH", u"b"_qs);
        storage.WriteStringList(u"currencyformatlist", {u"x"_qs, u"y"_qs});
        // The count keeps the spelling of the first write while the item section takes that of the
        // second. The old section must go in spite of its other spelling, or item 1=y would
        // remain.
        storage.WriteStringList(u"CurrencyFormatList", {u"z"_qs});
        QCOMPARE(storage.ReadString(u"loadpath", QString()), u"b"_qs);
        QVERIFY(storage.ValueStored(u"lOaDpAtH"));
        QStringList list;
        storage.ReadStringList(u"CURRENCYFORMATLIST", list);
        QCOMPARE(list, QStringList{u"z"_qs});
        // One key and one section each.
        QCOMPARE(FileBytes(FFile), QByteArray("[main]\nLoadPath=b\ncurrencyformatlist=1\n\n\n"
                                              "[main_CurrencyFormatList]\n0=z\n"));
    }

    void listOfThreeAfterFiveLeavesThree()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        // Five items leave 3 and 4 behind if the shorter list is merely written over them, so the
        // item section has to be cleared first.
        storage.WriteStringList(SettingsKey::CurrencyFormatList, Items(u"five"_qs, 5));
        // Written between the two lists to show that the count keeps its place in [main] when it
        // changes from 5 to 3.
        storage.WriteString(SettingsKey::CurrencyFormat, u"0.00;-0.00"_qs);
        storage.WriteStringList(SettingsKey::CurrencyFormatList, Items(u"three"_qs, 3));
        QCOMPARE(FileBytes(FFile),
                 QByteArray("[main]\nCurrencyFormatList=3\nCurrencyFormat=0.00;-0.00\n\n\n"
                            "[main_CurrencyFormatList]\n0=three0\n1=three1\n2=three2\n"));
        TStorage fresh;
        fresh.AssignFile(FFile);
        // Starts with an entry so that a read which appends instead of replacing would be noticed.
        QStringList list{u"old"_qs};
        fresh.ReadStringList(SettingsKey::CurrencyFormatList, list);
        QCOMPARE(list, Items(u"three"_qs, 3));
    }

    void emptyListRemovesCountAndItems()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::LoadPath, u"a"_qs);
        storage.WriteStringList(SettingsKey::DateFormatList, Items(u"d"_qs, 2));
        // An empty list is stored as nothing: the count and the item section both disappear, in
        // contrast to an empty text, which keeps its key.
        storage.WriteStringList(SettingsKey::DateFormatList, QStringList());
        QCOMPARE(FileBytes(FFile), QByteArray("[main]\nloadpath=a\n"));
        QVERIFY(!storage.ValueStored(SettingsKey::DateFormatList));
        QStringList list{u"old"_qs};
        storage.ReadStringList(SettingsKey::DateFormatList, list);
        QCOMPARE(list, QStringList());
    }

    void handWrittenLists_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("list");
        // The count sets the length and the item numbers set the places. With a count of 3 and no
        // item 1, c stays at index 2 behind an empty text.
        QTest::newRow("missing items read empty")
            << QByteArray("[main]\nDateFormatList=3\n[main_DateFormatList]\n0=a\n2=c\n")
            << QStringList{u"a"_qs, QString(), u"c"_qs};
        QTest::newRow("items beyond the count are ignored")
            << QByteArray("[main]\nDateFormatList=1\n[main_DateFormatList]\n0=a\n1=b\n")
            << QStringList{u"a"_qs};
        // Without a usable count the items are not looked at, even though item 0 is there.
        QTest::newRow("unreadable count")
            << QByteArray("[main]\nDateFormatList=many\n[main_DateFormatList]\n0=a\n")
            << QStringList();
        QTest::newRow("negative count")
            << QByteArray("[main]\nDateFormatList=-4\n[main_DateFormatList]\n0=a\n")
            << QStringList();
        QTest::newRow("no count") << QByteArray("[main_DateFormatList]\n0=a\n") << QStringList();
    }

    void handWrittenLists()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, list);
        // The bytes must be in place before the store is pointed at the file.
        WriteFileBytes(FFile, file);
        TStorage storage;
        storage.AssignFile(FFile);
        QStringList read{u"old"_qs};
        storage.ReadStringList(SettingsKey::DateFormatList, read);
        QCOMPARE(read, list);
    }

    // A hand-edited count must not make the read allocate billions of strings.
    void hugeCountIsBounded()
    {
        // Two billion still fits an int, so the overflow check on integers does not catch it and
        // the list needs a limit of its own.
        WriteFileBytes(FFile, "[main]\nDateFormatList=2000000000\n[main_DateFormatList]\n0=a\n");
        TStorage storage;
        storage.AssignFile(FFile);
        QStringList read;
        storage.ReadStringList(SettingsKey::DateFormatList, read);
        // Pins just an upper limit, so the exact length may change below it, while the item that
        // does exist must still arrive.
        QVERIFY(read.size() <= 65536);
        QCOMPARE(read.first(), u"a"_qs);
    }

    void emptyValueIsStored()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::CurrencyFormat, QString());
        // A key with an empty value counts as stored, which sets it apart from a key that is
        // absent.
        QVERIFY(storage.ValueStored(SettingsKey::CurrencyFormat));
        QVERIFY(!storage.ValueStored(SettingsKey::SharesFormat));
        QCOMPARE(FileBytes(FFile), QByteArray("[main]\nCurrencyFormat=\n"));
    }

    void deleteValueKeepsTheOthers()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::LoadPath, u"a"_qs);
        storage.WriteString(SettingsKey::SavePath, u"b"_qs);
        // Deletes in another spelling than the one written, since key names ignore letter case
        // here as well.
        storage.DeleteValue(u"LOADPATH");
        QVERIFY(!storage.ValueStored(SettingsKey::LoadPath));
        QCOMPARE(FileBytes(FFile), QByteArray("[main]\nsavepath=b\n"));
    }

    void everyWriteReachesTheDisk()
    {
        // Fixes the date order and the decimal separator that the expected texts below rely on.
        TRegionalSettings::SetCurrent(Regional(u"yyyy-MM-dd"_qs, u'.'));
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::LoadPath, u"a"_qs);
        // No Flush is called in this test: each kind of write has to save by itself, so each is
        // followed by a read through a new store.
        QCOMPARE(ReadFromDisk(SettingsKey::LoadPath), u"a"_qs);
        storage.WriteInteger(SettingsKey::FormTop, 5);
        QCOMPARE(ReadFromDisk(SettingsKey::FormTop), u"5"_qs);
        storage.WriteBoolean(SettingsKey::FixReferences, true);
        QCOMPARE(ReadFromDisk(SettingsKey::FixReferences), u"1"_qs);
        storage.WriteDate(SettingsKey::Installed, Day(2001, 2, 3));
        QCOMPARE(ReadFromDisk(SettingsKey::Installed), u"2001-02-03"_qs);
        storage.WriteFloat(SettingsKey::FormLeft, 0.5);
        QCOMPARE(ReadFromDisk(SettingsKey::FormLeft), u"0.5"_qs);
        storage.WriteStringList(SettingsKey::SharesFormatList, {u"s"_qs});
        // Read as a plain text, a list's key gives its count, here 1.
        QCOMPARE(ReadFromDisk(SettingsKey::SharesFormatList), u"1"_qs);
        storage.DeleteValue(SettingsKey::LoadPath);
        // The default "gone" distinguishes a deleted key from one left with an empty value.
        QCOMPARE(ReadFromDisk(SettingsKey::LoadPath, u"gone"_qs), u"gone"_qs);
    }

    void assignFileSwitchesFiles()
    {
        const QString other = FFolders->ConfigHome() + u"/other.ini"_qs;
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::Language, u"first"_qs);
        // Switching must drop the values held for the first file, or the next read would give
        // "first".
        storage.AssignFile(other);
        QCOMPARE(storage.ReadString(SettingsKey::Language, u"none"_qs), u"none"_qs);
        storage.WriteString(SettingsKey::Language, u"second"_qs);
        storage.AssignFile(FFile);
        QCOMPARE(storage.ReadString(SettingsKey::Language, QString()), u"first"_qs);
        // Checks that nothing of the first file was carried into the second.
        QCOMPARE(FileBytes(other), QByteArray("[main]\nlanguage=second\n"));
    }

    void reloadReadsChangesMadeElsewhere()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::Language, u"en"_qs);
        WriteFileBytes(FFile, "[main]\nlanguage=de\n");
        // The store answers from memory and does not notice the change on disk until Reload is
        // called.
        QCOMPARE(storage.ReadString(SettingsKey::Language, QString()), u"en"_qs);
        storage.Reload();
        QCOMPARE(storage.FileName(), FFile);
        QCOMPARE(storage.ReadString(SettingsKey::Language, QString()), u"de"_qs);
    }

    void storageFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        // The folder keeps its closing slash, so a file name can be appended to it directly.
        QTest::newRow("absolute") << u"/a/b/Ravelle.ini"_qs << u"/a/b/"_qs;
        // A bare name gives an empty folder and not "./".
        QTest::newRow("no folder") << u"Ravelle.ini"_qs << QString();
        QTest::newRow("no file") << QString() << QString();
    }

    void storageFolder()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        TStorage storage;
        storage.AssignFile(fileName);
        QCOMPARE(storage.StorageFolder(), folder);
    }

    // Byte-order mark, CR LF, comments, blanks around "=", an upper-case section and keys.
    void handEditedFile()
    {
        QVERIFY(QFile::copy(QStringLiteral(RAVELLE_TEST_DATA "/settings/hand-edited.ini"), FFile));
        // QFile::copy also copies the permissions, so they are set here to let the owner read and
        // write the copy whatever the original allows.
        QFile::setPermissions(FFile, QFile::ReadOwner | QFile::WriteOwner);
        TStorage storage;
        storage.AssignFile(FFile);
        QCOMPARE(storage.ReadString(SettingsKey::LoadPath, QString()),
                 u"/home/user/Bank statements/june.qfx"_qs);
        QCOMPARE(storage.ReadString(SettingsKey::CurrencyFormat, QString()), u"0.00;(0.00)"_qs);
        // The default of -1 cannot be mistaken for the stored 1.
        QCOMPARE(storage.ReadInteger(SettingsKey::InputDateFormat, -1), 1);
        QCOMPARE(storage.ReadBoolean(SettingsKey::OpenAfterSave, true), false);
        QStringList list;
        storage.ReadStringList(SettingsKey::DateFormatList, list);
        // The extra parentheses keep the preprocessor from splitting the macro's argument at the
        // comma inside the braces.
        QCOMPARE(list, (QStringList{u"YYYY-MM-DD"_qs, u"DD.MM.YYYY"_qs}));

        // Writing keeps what the program does not know: other sections and comments.
        storage.WriteString(SettingsKey::Language, u"de"_qs);
        const QByteArray written = FileBytes(FFile);
        QVERIFY(written.contains("; written by hand"));
        QVERIFY(written.contains("[other]\nkeep=me\n"));
        QVERIFY(written.contains("language=de\n"));
        // The byte-order mark is accepted on reading but not written back.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    }

    // The INI reader keeps a comment with the key below it; one after the last key has none.
    void commentsAfterTheLastKeyStay()
    {
        WriteFileBytes(FFile, "[main]\nlanguage=fr\n; the end\r\n\n# really\n");
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::LoadPath, u"/x.qfx"_qs);
        const QByteArray written = FileBytes(FFile);
        // The new key goes above the closing comments. Their text and order stay, while the blank
        // line and the CR before the line end are not kept.
        QVERIFY2(written.endsWith("; the end\n# really\n"), written.constData());
        QVERIFY(written.contains("loadpath=/x.qfx\n"));
        storage.WriteString(SettingsKey::Language, u"de"_qs);
        // Guards against the closing comments being added again with each save.
        QCOMPARE(FileBytes(FFile).count("; the end"), 1);

        // A file of comments alone keeps each once.
        WriteFileBytes(FFile, "; only a note\n");
        // Assigning the same name again makes the store read the file anew. Without it the store
        // would go on with the contents it held before the file was replaced.
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::Language, u"de"_qs);
        QVERIFY2(FileBytes(FFile).count("; only a note") == 1, FileBytes(FFile).constData());
    }

    void missingFileGivesDefaults()
    {
        TStorage storage;
        // Naming a file in a folder that does not exist is no error; it reads like an empty file.
        storage.AssignFile(FFolders->ConfigHome() + u"/no/such/folder/x.ini"_qs);
        QCOMPARE(storage.ReadString(SettingsKey::Language, u"en"_qs), u"en"_qs);
        QCOMPARE(storage.ReadBoolean(SettingsKey::OpenAfterSave, true), true);
        QVERIFY(!storage.ValueStored(SettingsKey::Language));
    }

    // A folder, a pipe or a file without read permission under the file's name: nothing
    // blocks, the reads give defaults, and the writes never replace what is there.
    void unreadableFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_qs;
        // An ordinary open for reading waits until someone writes to the pipe, so a store that did
        // not avoid this would hang the test instead of failing it.
        QTest::newRow("pipe") << u"pipe"_qs;
        QTest::newRow("no read permission") << u"file"_qs;
    }

    void unreadableFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        // The superuser check comes after the folder and pipe cases because only the case of the
        // missing read permission depends on who runs the test. QSKIP leaves the function, so the
        // last branch runs for other users alone.
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(FFile));
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(FFile).constData(), 0600), 0);
        else if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
        else
            WriteFileBytes(FFile, "[main]\nlanguage=fr\n");
        // Write permission stays on purpose: a store that ignored the failed read could still
        // overwrite the file, and the comparison of the bytes would show it.
        QFile::setPermissions(FFile, QFile::WriteOwner);
        TStorage storage;
        storage.AssignFile(FFile);
        QCOMPARE(storage.ReadString(SettingsKey::Language, u"en"_qs), u"en"_qs);
        storage.WriteString(SettingsKey::Language, u"de"_qs);
        storage.Flush();
        // Reading has to be allowed again before the bytes can be compared, and a folder needs the
        // execute permission to be entered.
        QFile::setPermissions(FFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QFileInfo info(FFile);
        QCOMPARE(info.isDir(), kind == u"folder");
        QCOMPARE(info.isFile(), kind == u"file");
        if (info.isFile())
            QCOMPARE(FileBytes(FFile), QByteArray("[main]\nlanguage=fr\n"));
        // QDir::System is needed for the pipe to be listed at all.
        QCOMPARE(QDir(FFolders->ConfigHome())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{u"test.ini"_qs});
    }

    // A file that does not parse cleanly would lose what the reader drops if it were
    // written back: its values give their defaults and it is never written.
    void fileNotUnderstoodIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The length is passed explicitly because the bytes contain zeros, where a plain C string
        // would end.
        QTest::newRow("utf-16 with mark")
            << QByteArray("\xFF\xFE[\0m\0a\0i\0n\0]\0\n\0l\0=\0x\0", 20);
        QTest::newRow("utf-16 without mark") << QByteArray("[\0m\0a\0i\0n\0]\0\n\0", 14);
        // The byte E7 announces two continuation bytes in UTF-8, and the letters after it are
        // none. The literal is split there because a hexadecimal escape would otherwise take the
        // following "a" as another digit.
        QTest::newRow("not utf-8") << QByteArray("[main]\nlanguage=fran\xE7"
                                                 "ais\n");
        QTest::newRow("line without key") << QByteArray("[main]\nlanguage=fr\nremember this\n");
        QTest::newRow("unclosed section") << QByteArray("[main\nlanguage=fr\n");
        QTest::newRow("value without key") << QByteArray("[main]\n=fr\n");
        QTest::newRow("no ini at all") << QByteArray("%PDF-1.4\n%\xE2\xE3\n");
        // The lone carriage returns are not what makes this unreadable, as a file with such line
        // ends is among the clean ones. It is the line "remember this", which has no key.
        QTest::newRow("line ended by a lone carriage return")
            << QByteArray("[main]\rremember this\rlanguage=fr\r");
        QTest::newRow("key after a section header") << QByteArray("[main] language=fr\n");
        QTest::newRow("text after a section header")
            << QByteArray("[main]\nlanguage=fr\n[other] ]\nkeep=me\n");
        // A tab before a section header is accepted, but a vertical tab is not counted as a blank.
        QTest::newRow("vertical tab before a section header")
            << QByteArray("[main]\nlanguage=fr\n\v[other]\nkeep=me\n");
        QTest::newRow("no-break space before a comment")
            << QByteArray("[main]\n\xC2\xA0; remember this\nlanguage=fr\n");
        // One mark at the very start is fine, as in the hand-edited file; the second one is no
        // longer a mark but a character of the first line.
        QTest::newRow("second byte-order mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; remember this\n[main]\nlanguage=fr\n");
        // The blank first line moves the mark away from the start of the file, so it would become
        // part of the key's name.
        QTest::newRow("key starting with a byte-order mark")
            << QByteArray("\n\xEF\xBB\xBFlanguage=fr\n[main]\ninstalled=45000\n");
        // Clean, but far larger than any file the program keeps.
        QTest::newRow("larger than 4 MiB")
            << QByteArray("[main]\nlanguage=fr\n") + QByteArray(4 << 20, ';');
    }

    // The rows differ in what is wrong but share one outcome. The largest has 19 bytes of valid
    // text followed by 4 << 20, that is 4194304, semicolons, which puts it just over the 4 MiB.
    void fileNotUnderstoodIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        WriteFileBytes(FFile, bytes);
        TStorage storage;
        storage.AssignFile(FFile);
        // The store reports the state itself, so a caller can tell a file that was not understood
        // from one that is merely absent or empty.
        QVERIFY(storage.Unreadable());
        QCOMPARE(storage.ReadString(SettingsKey::Language, u"en"_qs), u"en"_qs);
        storage.WriteString(SettingsKey::Installed, u"45000"_qs);
        storage.Flush();
        // Neither the write nor the explicit flush may change a single byte, even though the store
        // was asked to add a key.
        QCOMPARE(FileBytes(FFile), bytes);
    }

    void cleanFilesAreUnderstood_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An empty file has nothing to lose, so it counts as understood and may be written.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines and comments")
            << QByteArray("\n; note\n# note\n  \n[main]\r\n language = fr \r\n");
        // The key ends at the first equals sign, and brackets within a value do not open a
        // section.
        QTest::newRow("value holding brackets and equals")
            << QByteArray("[main]\nloadpath=/a=b/[c].qfx\n");
        QTest::newRow("lines ended by carriage returns only")
            << QByteArray("[main]\rlanguage=fr\r");
        QTest::newRow("tabs around names and values")
            << QByteArray("\t[main]\t\n\tlanguage\t=\tfr\t\n\t; note\n");
    }

    void cleanFilesAreUnderstood()
    {
        QFETCH(QByteArray, bytes);
        WriteFileBytes(FFile, bytes);
        TStorage storage;
        storage.AssignFile(FFile);
        QVERIFY(!storage.Unreadable());
        // The counterpart to the rejected files: a file reported as understood must also accept a
        // change, so a store that refused every write would fail here.
        storage.WriteString(SettingsKey::Installed, u"45000"_qs);
        QVERIFY(FileBytes(FFile).contains("installed=45000"));
    }

    // The disk fills up halfway through writing: the previous file stays whole, no
    // temporary file is left, and the change reaches the disk at the next flush.
    void failedWriteLeavesThePreviousFile()
    {
        TStorage storage;
        storage.AssignFile(FFile);
        // Each item takes at least 28 bytes with its number and line end, so 200 of them exceed
        // 5600 bytes and the file is larger than the limit set below.
        storage.WriteStringList(SettingsKey::CurrencyFormatList,
                                Items(u"an earlier, long format "_qs, 200));
        const QByteArray before = FileBytes(FFile);
        QVERIFY(before.size() > 4096);
        {
            // Confined to a block so that the limit ends with it and the later flush can write the
            // whole file. The 300 longer items cannot fit into 4096 bytes, so this save breaks
            // off.
            TFileSizeLimit limit(4096);
            storage.WriteStringList(SettingsKey::CurrencyFormatList,
                                    Items(u"a later, longer format "_qs, 300));
        }
        QCOMPARE(FileBytes(FFile), before);
        // QDir::Hidden is included so that a temporary file whose name starts with a dot is found
        // too.
        QCOMPARE(QDir(FFolders->ConfigHome()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{u"test.ini"_qs});

        // No value is written again: the store must have kept the failed change in memory and
        // still regard it as unsaved.
        storage.Flush();
        TStorage fresh;
        fresh.AssignFile(FFile);
        QStringList list;
        fresh.ReadStringList(SettingsKey::CurrencyFormatList, list);
        QCOMPARE(list, Items(u"a later, longer format "_qs, 300));
    }

    void readOnlyFolderLeavesThePreviousFile()
    {
        if (::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        TStorage storage;
        storage.AssignFile(FFile);
        storage.WriteString(SettingsKey::Language, u"en"_qs);
        const QByteArray before = FileBytes(FFile);
        // A read-only folder forbids creating or renaming entries but not changing an existing
        // file, so the unchanged bytes also show that the store does not overwrite the file in
        // place.
        QFile::setPermissions(FFolders->ConfigHome(), QFile::ReadOwner | QFile::ExeOwner);
        storage.WriteString(SettingsKey::Language, u"de"_qs);
        // Restored before the comparison, since a failing QCOMPARE leaves the function at once and
        // the folder would stay read-only.
        QFile::setPermissions(FFolders->ConfigHome(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(FileBytes(FFile), before);
    }

    void firstRunCreatesTheMakersFolderOnly()
    {
        InitSettingsFiles(u"Ravelle"_qs);
        // The closing slash lets file names be appended and matches the form that StorageFolder
        // returns.
        const QString maker = FFolders->ConfigHome() + u"/Tamberlin/"_qs;
        QCOMPARE(AppStorage().FileName(), maker + u"Ravelle.ini"_qs);
        QCOMPARE(CompanyStorage().FileName(), maker + u"tamberlin.ini"_qs);
        QCOMPARE(CompanyStorage().StorageFolder(), maker);
        QVERIFY(QFileInfo(maker).isDir());
        // Checked before the first write below: assigning the names creates the folder but no
        // files in it.
        QVERIFY(QDir(maker).isEmpty());
        QVERIFY(!AppStorage().ValueStored(SettingsKey::Installed));
        QCOMPARE(ReadSetting(AppStorage(), SettingsKey::OpenAfterSave), true);
        AppStorage().WriteString(SettingsKey::Installed, u"45000"_qs);
        QCOMPARE(FileBytes(maker + u"Ravelle.ini"_qs), QByteArray("[main]\ninstalled=45000\n"));
    }

    void fileDirectlyInTheFolderWins_data()
    {
        QTest::addColumn<bool>("appFileInFolder");
        QTest::addColumn<bool>("companyFileInFolder");
        // The two files are looked for independently, so one store may use the upper folder while
        // the other uses the maker's.
        QTest::newRow("application file") << true << false;
        QTest::newRow("company file") << false << true;
        QTest::newRow("both") << true << true;
    }

    void fileDirectlyInTheFolderWins()
    {
        QFETCH(bool, appFileInFolder);
        QFETCH(bool, companyFileInFolder);
        const QString root = FFolders->ConfigHome() + u'/';
        if (appFileInFolder)
            WriteFileBytes(root + u"Ravelle.ini"_qs, "[main]\nlanguage=de\n");
        // Empty contents are enough, because the choice depends on the file being there and not on
        // what it holds.
        if (companyFileInFolder)
            WriteFileBytes(root + u"tamberlin.ini"_qs, "");
        InitSettingsFiles(u"Ravelle"_qs);
        const QString maker = root + u"Tamberlin/"_qs;
        QCOMPARE(AppStorage().FileName(), (appFileInFolder ? root : maker) + u"Ravelle.ini"_qs);
        QCOMPARE(CompanyStorage().FileName(),
                 (companyFileInFolder ? root : maker) + u"tamberlin.ini"_qs);
        // The write shows where the choice leads: a Ravelle.ini appears in the maker's folder only
        // when there was none directly in the configuration folder.
        AppStorage().WriteString(SettingsKey::LoadPath, u"x"_qs);
        QCOMPARE(QFile::exists(maker + u"Ravelle.ini"_qs), !appFileInFolder);
        if (appFileInFolder)
            QCOMPARE(AppStorage().ReadString(SettingsKey::Language, QString()), u"de"_qs);
    }

    // The maker's folder cannot be created: the names are assigned all the same, reads give
    // defaults and writes are lost, without a message.
    void makersFolderCannotBeCreated()
    {
        const QString maker = FFolders->ConfigHome() + u"/Tamberlin"_qs;
        // An ordinary file under the folder's name stops the folder from being created. Unlike
        // withheld permissions this works for the superuser too, so the test needs no skip.
        WriteFileBytes(maker, "not a folder");
        InitSettingsFiles(u"Ravelle"_qs);
        QCOMPARE(AppStorage().FileName(), maker + u"/Ravelle.ini"_qs);
        QCOMPARE(AppStorage().ReadString(SettingsKey::Language, u"en"_qs), u"en"_qs);
        AppStorage().WriteString(SettingsKey::Language, u"de"_qs);
        // The file in the way must be neither replaced by a folder nor written to.
        QCOMPARE(FileBytes(maker), QByteArray("not a folder"));
    }

    void relativeConfigFolderGivesNoFiles()
    {
        // Set after init, which has already read the folder's path, and before InitSettingsFiles,
        // which has to see the relative value.
        qputenv("XDG_CONFIG_HOME", "relative/config");
        InitSettingsFiles(u"Ravelle"_qs);
        QCOMPARE(AppStorage().FileName(), QString());
        QCOMPARE(CompanyStorage().FileName(), QString());
        // A relative name is looked up from the working directory, which is where a folder would
        // have appeared had the value been used.
        QVERIFY(!QFileInfo::exists(u"relative"_qs));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestStorage)
#include "TestStorage.moc"

/*
 * Checks how TDateFormat turns a day number into text and which format strings count as valid. The
 * format is read once, at construction, while names and the date separator come from the regional
 * settings current at each Format() call. Those settings are shared by the whole process, so
 * init() puts the defaults back before each test and data row. Days that cannot be shown give an
 * empty text instead of an error.
 */
#include "presentation/ColumnSets.h"
#include "presentation/DateFormat.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"

#include <QTest>

#include <limits>

namespace {

// Readers give dates recognised in free text the time 13:00; it must not show.
TDate Day(int year, int month, int day)
{
    TDate date = 0;
    TryEncodeDateTime(year, month, day, 13, 0, 0, 0, date);
    return date;
}

// Differs from the defaults in day order, separator and names, so a text that ignores the current
// settings is noticed. The day lists begin with Monday and end with Sunday.
TRegionalSettings German()
{
    TRegionalSettings settings;
    settings.ShortDateFormat = u"dd.MM.yyyy"_qs;
    settings.DateSeparator = u'.';
    settings.ShortMonthNames = {u"Jan"_qs, u"Feb"_qs, u"Mär"_qs, u"Apr"_qs, u"Mai"_qs, u"Jun"_qs,
                                u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Okt"_qs, u"Nov"_qs, u"Dez"_qs};
    settings.LongMonthNames = {u"Januar"_qs,    u"Februar"_qs, u"März"_qs,     u"April"_qs,
                               u"Mai"_qs,       u"Juni"_qs,    u"Juli"_qs,     u"August"_qs,
                               u"September"_qs, u"Oktober"_qs, u"November"_qs, u"Dezember"_qs};
    settings.ShortDayNames = {u"Mo"_qs, u"Di"_qs, u"Mi"_qs, u"Do"_qs, u"Fr"_qs, u"Sa"_qs, u"So"_qs};
    settings.LongDayNames = {u"Montag"_qs,  u"Dienstag"_qs, u"Mittwoch"_qs, u"Donnerstag"_qs,
                             u"Freitag"_qs, u"Samstag"_qs,  u"Sonntag"_qs};
    return settings;
}

} // namespace

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { TRegionalSettings::SetCurrent(TRegionalSettings()); }

    void format_data()
    {
        QTest::addColumn<TDate>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");

        const TDate tuesday = Day(2024, 3, 5);
        QTest::newRow("offered ISO format") << tuesday << u"YYYY-MM-DD"_qs << u"2024-03-05"_qs;
        QTest::newRow("offered ISO format in hashes")
            << tuesday << u"#YYYY-MM-DD#"_qs << u"#2024-03-05#"_qs;
        QTest::newRow("short numbers") << tuesday << u"d/m/yy"_qs << u"5/3/24"_qs;
        QTest::newRow("padded numbers") << tuesday << u"dd.mm.yyyy"_qs << u"05.03.2024"_qs;
        QTest::newRow("two-digit day and month need no padding")
            << Day(2024, 11, 25) << u"d m"_qs << u"25 11"_qs;
        QTest::newRow("short names") << tuesday << u"ddd, mmm d"_qs << u"Tue, Mar 5"_qs;
        QTest::newRow("long names")
            << tuesday << u"dddd d mmmm yyyy"_qs << u"Tuesday 5 March 2024"_qs;
        // Case does not break up a run of letters: "Dd" counts as two d and gives 05, "MmM" as
        // three m and gives Mar.
        QTest::newRow("letters in any case") << tuesday << u"Dd MmM yY"_qs << u"05 Mar 24"_qs;
        QTest::newRow("double-quoted letters") << tuesday << u"\"dd\" d"_qs << u"dd 5"_qs;
        QTest::newRow("single-quoted letters") << tuesday << u"'Day' d"_qs << u"Day 5"_qs;
        // The length of a run picks the form, and lengths with no form of their own take a
        // neighbouring one: y acts as yy, yyy as yyyy, and more than four d or m as the long name.
        QTest::newRow("one y is the short year") << tuesday << u"y"_qs << u"24"_qs;
        QTest::newRow("three y are the long year") << tuesday << u"yyy"_qs << u"2024"_qs;
        QTest::newRow("five d are the long day name") << tuesday << u"ddddd"_qs << u"Tuesday"_qs;
        QTest::newRow("five m are the long month name") << tuesday << u"mmmmm"_qs << u"March"_qs;
        QTest::newRow("other letters as they stand")
            << tuesday << u"hh:nn yyyy"_qs << u"hh:nn 2024"_qs;
        QTest::newRow("empty is the short date format") << tuesday << QString() << u"3/5/2024"_qs;
        QTest::newRow("Sunday") << Day(2024, 1, 7) << u"ddd"_qs << u"Sun"_qs;
        QTest::newRow("Monday") << Day(2024, 1, 8) << u"dddd"_qs << u"Monday"_qs;
        // Day numbers count from 30 December 1899, and the fraction is the time of day.
        QTest::newRow("day 0 was a Saturday")
            << TDate(0) << u"ddd yyyy-mm-dd"_qs << u"Sat 1899-12-30"_qs;
        // Below zero the whole part is still the day and the fraction the time: -1.5 is noon of
        // day -1, the 29th. Rounding down to -2 would wrongly give the 28th.
        QTest::newRow("before day 0")
            << TDate(-1.5) << u"ddd yyyy-mm-dd"_qs << u"Fri 1899-12-29"_qs;
        QTest::newRow("year padded to four digits")
            << Day(5, 6, 7) << u"yyyy yy"_qs << u"0005 05"_qs;
        QTest::newRow("first day") << Day(1, 1, 1) << u"yyyy-mm-dd ddd"_qs << u"0001-01-01 Mon"_qs;
        QTest::newRow("last day") << Day(9999, 12, 31) << u"yyyy-mm-dd"_qs << u"9999-12-31"_qs;
        QTest::newRow("after the last day")
            << Day(9999, 12, 31) + 1 << u"yyyy-mm-dd"_qs << QString();
        // Neither 1e300 nor NaN fits an integer, and converting them is undefined in C++, so the
        // range has to be checked before any conversion.
        QTest::newRow("far out of range") << TDate(1e300) << u"yyyy"_qs << QString();
        QTest::newRow("not a number")
            << std::numeric_limits<TDate>::quiet_NaN() << u"yyyy"_qs << QString();
    }

    void format()
    {
        QFETCH(TDate, date);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(TDateFormat(format).Format(date), expected);
    }

    void regionalSettings_data()
    {
        QTest::addColumn<TDate>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash is the date separator")
            << Day(2024, 3, 5) << u"dd/mm/yyyy"_qs << u"05.03.2024"_qs;
        QTest::newRow("quoted slash stays") << Day(2024, 3, 5) << u"dd'/'mm"_qs << u"05/03"_qs;
        QTest::newRow("Sunday from a Monday-first list")
            << Day(2024, 3, 10) << u"dddd, d. mmmm"_qs << u"Sonntag, 10. März"_qs;
        QTest::newRow("short names") << Day(2024, 10, 2) << u"ddd mmm"_qs << u"Mi Okt"_qs;
    }

    void regionalSettings()
    {
        QFETCH(TDate, date);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const TDateFormat parsed(format);
        // Set after the format was read, to show that separator and names are looked up when
        // formatting.
        TRegionalSettings::SetCurrent(German());
        QCOMPARE(parsed.Format(date), expected);
    }

    // A day formatted again in a row is not worked out again; the text must still follow
    // the format, the day and the regional settings.
    void theSameDayAgain()
    {
        const TDateFormat slashes(u"d/m/yyyy"_qs);
        const TDateFormat words(u"d mmmm"_qs);
        const TDate day = Day(2024, 3, 5);
        // Day() gives 13:00, about 0.54 of a day, so adding 0.1 or 0.2 stays below midnight and
        // both calls mean the same day.
        QCOMPARE(slashes.Format(day + 0.1), u"5/3/2024"_qs);
        QCOMPARE(slashes.Format(day + 0.2), u"5/3/2024"_qs);
        // A second format asks for the same day in between, so a remembered text must not pass
        // from one format to another.
        QCOMPARE(words.Format(day), u"5 March"_qs);
        QCOMPARE(slashes.Format(day + 1), u"6/3/2024"_qs);
        // The next call repeats the day just formatted, but under new settings, so the remembered
        // 6/3/2024 must not be used again.
        TRegionalSettings::SetCurrent(German());
        QCOMPARE(slashes.Format(day + 1), u"6.3.2024"_qs);
        // AppendTo() adds to what the string already holds, so two calls leave the date in it
        // twice with nothing between.
        QString twice;
        slashes.AppendTo(twice, day);
        slashes.AppendTo(twice, day);
        QCOMPARE(twice, u"5.3.20245.3.2024"_qs);
    }

    void emptyFormatTakesTheShortDateFormatWhenRead()
    {
        TRegionalSettings::SetCurrent(German());
        // The braces matter: with round brackets this line would declare a function. Unlike in
        // regionalSettings(), the settings come first, since the empty format takes their short
        // date format.
        const TDateFormat parsed{QStringView()};
        QCOMPARE(parsed.Format(Day(2024, 3, 5)), u"05.03.2024"_qs);
    }

    void validity_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("valid");
        // A valid format closes its quotes and has at least one part of the date outside them. The
        // empty one is valid because it stands for the short date format.
        QTest::newRow("offered ISO format") << u"YYYY-MM-DD"_qs << true;
        QTest::newRow("offered ISO format in hashes") << u"#YYYY-MM-DD#"_qs << true;
        QTest::newRow("regional short date format") << TRegionalSettings().ShortDateFormat << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("quoted text around") << u"dd 'of' mmmm"_qs << true;
        QTest::newRow("unclosed quote") << u"dd 'of mmmm"_qs << false;
        QTest::newRow("no part of the date") << u"hh:nn"_qs << false;
        QTest::newRow("separators only") << u"#/#"_qs << false;
        QTest::newRow("date letters only quoted") << u"'yyyy'"_qs << false;
    }

    void validity()
    {
        QFETCH(QString, format);
        QFETCH(bool, valid);
        QCOMPARE(TColumnSets::IsValidDateFormat(format), valid);
    }
};

QTEST_GUILESS_MAIN(TestDateFormat)
#include "TestDateFormat.moc"

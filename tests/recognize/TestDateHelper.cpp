/*
 * Finds dates in text, ranks the default orders of day, month and year, and reads month names in
 * several languages, all checked against expected values. The helper works from shared state,
 * namely the current regional settings, a preferred order derived from them and a start-up year,
 * so all three are set again before each row. Expected dates are built from year, month and day
 * rather than typed as day numbers. One test compares two ways through the helper with each other,
 * and another only asks that odd input end in a defined result.
 */
#include "recognize/DateHelper.h"
#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"

#include <QLocale>
#include <QTest>

namespace {

// A recognised day as ConvertDate returns it: 13:00, except for days before day 0.
TDate At13(int year, int month, int day)
{
    TDate date = 0;
    // A day that does not exist is a mistake in the test row, so the run stops instead of
    // comparing against a wrong value.
    if (!TryEncodeDate(year, month, day, date))
        qFatal("bad test date");
    // 13.0 / 24.0 is 13:00 as a fraction of a day, about 0.5417; written with integers it would be
    // 0. Day 0 itself also stays without a time.
    return date > 0 ? date + 13.0 / 24.0 : date;
}

const QString MDY = u"m/d/y"_qs;
const QString DMY = u"d/m/y"_qs;
const QString YMD = u"y/m/d"_qs;

} // namespace

class TestDateHelper : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Has to come first, because SetPreferredDateFormat works from the current settings.
        TRegionalSettings::SetCurrent(TRegionalSettings{});
        TDateHelper::SetPreferredDateFormat();
        // A fixed year keeps dates without a year, and the window for two-digit years, independent
        // of the clock.
        TDateHelper::InitCurrentYear(2017);
    }

    void convertDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("yearToUse");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("expected");

        // yearToUse stands last so that it can have a default, but it is the third column. The
        // values are therefore streamed in column order, not in the order of the parameters.
        auto row = [](const char* name, const QString& text, const QString& format, bool found,
                      double expected, int yearToUse = 0) {
            QTest::newRow(name) << text << format << yearToUse << found << expected;
        };
        row("month first", u"03/05/2017"_qs, MDY, true, At13(2017, 3, 5));
        row("day first", u"03/05/2017"_qs, DMY, true, At13(2017, 5, 3));
        // 13 cannot be a month, so m/d/y fails and the text is read as 13 May. The order given is
        // a preference, not a demand.
        row("month 13 falls to the next order", u"13/05/2017"_qs, MDY, true, At13(2017, 5, 13));
        // A four-digit year in front settles the order, whatever the caller prefers; the
        // eight-digit rows below do the same without separators.
        row("iso dashes, m/d/y", u"2017-03-05"_qs, MDY, true, At13(2017, 3, 5));
        row("iso dashes, d/m/y", u"2017-03-05"_qs, DMY, true, At13(2017, 3, 5));
        row("iso dashes, y/m/d", u"2017-03-05"_qs, YMD, true, At13(2017, 3, 5));
        row("eight digits, m/d/y", u"20170305"_qs, MDY, true, At13(2017, 3, 5));
        row("eight digits, d/m/y", u"20170305"_qs, DMY, true, At13(2017, 3, 5));
        row("eight digits, y/m/d", u"20170305"_qs, YMD, true, At13(2017, 3, 5));
        // Six digits carry no such clue and follow the order given: 05, 03 and 17 make 3 May 2017.
        row("six digits split 2-2-2", u"050317"_qs, MDY, true, At13(2017, 5, 3));
        row("dashed month name", u"5-MAR-17"_qs, MDY, true, At13(2017, 3, 5));
        row("day month-name year", u"5 Mar 2017"_qs, MDY, true, At13(2017, 3, 5));
        row("month-name day, year", u"Mar 5, 2017"_qs, MDY, true, At13(2017, 3, 5));
        row("time cut off", u"03/05/2017 12:30:00"_qs, MDY, true, At13(2017, 3, 5));
        row("no year takes the start-up year", u"12/25"_qs, MDY, true, At13(2017, 12, 25));
        row("no year takes the year given", u"12/25"_qs, MDY, true, At13(2010, 12, 25), 2010);
        // 0 falls back to the start-up year and 2010 replaces it, but with a negative year there
        // is none to use, so no date is found.
        row("no year and a negative year given", u"12/25"_qs, MDY, false, 0.0, -1);
        // The text counts as found although the date is 0, unlike 30 February, which is refused.
        // The returned flag alone does not prove that there is a usable date.
        row("29 February without one", u"02/29/2017"_qs, MDY, true, 0.0);
        row("29 February of a leap year", u"02/29/2016"_qs, MDY, true, At13(2016, 2, 29));
        row("30 February", u"02/30/2016"_qs, MDY, false, 0.0);
        // With 2017 as the start-up year, 47 to 69 belong to no century. Read as y/m/d the 55
        // would be the day, which fails as well, so no order can rescue the text.
        row("year 55, m/d/y", u"05/03/55"_qs, MDY, false, 0.0);
        row("year 55, d/m/y", u"05/03/55"_qs, DMY, false, 0.0);
        row("year 55, y/m/d", u"05/03/55"_qs, YMD, false, 0.0);
        row("year 45", u"05/03/45"_qs, MDY, true, At13(2045, 5, 3));
        row("year 75", u"05/03/75"_qs, MDY, true, At13(1975, 5, 3));
        // The date itself is complete, so it is the word in front that makes the text fail.
        row("balance line", u"Balance 03/05/2017"_qs, MDY, false, 0.0);
        row("no digit 1 to 9", u"00/00/0000"_qs, MDY, false, 0.0);
        row("words only", u"not a date"_qs, MDY, false, 0.0);
        row("only a time", u"12:30"_qs, MDY, false, 0.0);
        row("empty", QString(), MDY, false, 0.0);
        // The apostrophe separates the year as a slash would, and the blank that pads the day in
        // the next row must not split the text.
        row("quicken apostrophe", u"12/31'16"_qs, MDY, true, At13(2016, 12, 31));
        row("quicken apostrophe with space", u"1/ 5'17"_qs, MDY, true, At13(2017, 1, 5));
        row("points", u"31.12.2016"_qs, DMY, true, At13(2016, 12, 31));
        row("hash marks", u"#12/31/2016#"_qs, MDY, true, At13(2016, 12, 31));
        row("time zone note", u"5/3/2017 (UTC+1)"_qs, MDY, true, At13(2017, 5, 3));
        row("ordinal and weekday", u"Thursday 2nd March 2017 10:30"_qs, MDY, true,
            At13(2017, 3, 2));
        row("ordinal after month", u"March 2nd, 2017"_qs, MDY, true, At13(2017, 3, 2));
        row("bare month after day", u"5 Mar"_qs, MDY, true, At13(2017, 3, 5));
        row("three parts of text", u"a/b/c"_qs, MDY, false, 0.0);
        row("four parts", u"1/2/3/4"_qs, MDY, false, 0.0);
        // As long as the six-digit form, but the slashes must keep it from being cut into 2-2-2.
        row("six characters with slashes", u"1/2/3/"_qs, MDY, false, 0.0);
        row("trailing blanks", u" 12/31/2016 \t"_qs, MDY, true, At13(2016, 12, 31));
        row("empty order takes the preferred one", u"03/05/2017"_qs, QString(), true,
            At13(2017, 3, 5));
        row("order in capitals", u"03/05/2017"_qs, u"D/M/Y"_qs, true, At13(2017, 5, 3));

        // Month names of other languages, accented ones in any letter case.
        row("french", u"5 février 2017"_qs, MDY, true, At13(2017, 2, 5));
        // É and é have to match, which changing the case of ASCII letters alone would not achieve.
        row("french capitals", u"5 FÉVRIER 2017"_qs, MDY, true, At13(2017, 2, 5));
        row("french august", u"15 août 2017"_qs, MDY, true, At13(2017, 8, 15));
        row("french august capitals", u"15 AOÛT 2017"_qs, MDY, true, At13(2017, 8, 15));
        row("french abbreviation", u"5 déc 2017"_qs, MDY, true, At13(2017, 12, 5));
        row("german", u"1. März 2017"_qs, DMY, true, At13(2017, 3, 1));
        row("german capitals", u"1. MÄRZ 2017"_qs, DMY, true, At13(2017, 3, 1));
        row("german january", u"1. Januar 2017"_qs, DMY, true, At13(2017, 1, 1));
        row("german december", u"24 Dezember 2017"_qs, MDY, true, At13(2017, 12, 24));
        row("spanish", u"5 enero 2017"_qs, MDY, true, At13(2017, 1, 5));
        row("portuguese", u"5 março 2017"_qs, MDY, true, At13(2017, 3, 5));
        row("afrikaans", u"5 Maart 2017"_qs, MDY, true, At13(2017, 3, 5));

        // The year window with the start-up year 2017: 0-46 are 2000-2046, 47-69 fail,
        // 70-99 are 1970-1999, 100-146 are taken as written, 147-1901 fail, 1902 on are
        // taken as written. Day 13 keeps y/m/d from reading a two-digit year as a day.
        const std::pair<const char*, int> years[] = {
            {"0", 2000},    {"00", 2000},   {"17", 2017},   {"46", 2046}, {"47", 0},  {"69", 0},
            {"70", 1970},   {"99", 1999},   {"100", 100},   {"146", 146}, {"147", 0}, {"1901", 0},
            {"1902", 1902}, {"2017", 2017}, {"9999", 9999}, {"10000", 0},
        };
        for (const auto& [year, expected] : years) {
            const QByteArray name = "year window " + QByteArray(year);
            // The 0 mark is kept away from At13, which would take it as a year.
            row(name.constData(), u"1/13/"_qs + QString::fromLatin1(year), MDY, expected != 0,
                expected != 0 ? At13(expected, 1, 13) : 0.0);
        }
    }

    void convertDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(int, yearToUse);
        QFETCH(bool, found);
        QFETCH(double, expected);
        // Starting at -1 shows that a failed call also writes the date, since rows without one
        // expect 0.0.
        TDate date = -1;
        QCOMPARE(TDateHelper::ConvertDate(text, date, format, yearToUse), found);
        QCOMPARE(date, expected);
    }

    // Plain numeric dates take a short cut; a leading "#", which the full chain removes
    // first, sends the same text the long way. Both must agree.
    void plainDatesAgreeWithTheFullChain_data()
    {
        QTest::addColumn<QString>("text");
        // Broken texts belong here too, because only agreement is checked, not the answer. Twenty
        // nines exceed 64 bits and 99999999999 exceeds 32 bits, so both ways must treat
        // overflowing numbers alike.
        for (const char* text : {"12/31/2016",
                                 "12/31'16",
                                 "1'2'17",
                                 "1'2'3'4",
                                 "31.12.2016",
                                 "2016-12-31",
                                 "2016-12-31-",
                                 "20161231",
                                 "19001231",
                                 "161231",
                                 "1231",
                                 "12/31",
                                 "12//31",
                                 "/12/31/16",
                                 "12/31/",
                                 "0/0/0",
                                 "00000000",
                                 "29.02.2017",
                                 "2.29'16",
                                 "99999999999999999999/1/1",
                                 "1/1/99999999999",
                                 "12-31.2016'",
                                 "'",
                                 "-",
                                 "1",
                                 "123456789012345678901234567890123"}) {
            QTest::newRow(text) << QString::fromLatin1(text);
        }
    }

    void plainDatesAgreeWithTheFullChain()
    {
        QFETCH(QString, text);
        for (const QString& format : TDateHelper::GetDefaultDateFormats()) {
            // Both dates start equal and are compared even when nothing is found, so a failing
            // call has to leave the same value on either way.
            TDate plain = -1;
            TDate chained = -1;
            const bool plainFound = TDateHelper::ConvertDate(text, plain, format);
            const bool chainFound = TDateHelper::ConvertDate(u'#' + text, chained, format);
            QCOMPARE(plainFound, chainFound);
            QCOMPARE(plain, chained);
        }
    }

    // Qt's short formats have two-digit years; statements need the century.
    void shortDateFormatOfLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en_US") << u"en_US"_qs << u"M/d/yyyy"_qs;
        QTest::newRow("de_DE") << u"de_DE"_qs << u"dd.MM.yyyy"_qs;
        QTest::newRow("en_GB, four digits already") << u"en_GB"_qs << u"dd/MM/yyyy"_qs;
        QTest::newRow("C: no regional settings") << u"C"_qs << u"M/d/yyyy"_qs;
    }

    void shortDateFormatOfLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(TRegionalSettings::FromLocale(QLocale(locale)).ShortDateFormat, expected);
    }

    void regionalDateSeparator()
    {
        // The regional sign moves to the front and the others keep their order, so the point
        // leaves third place and is not listed twice. The list has to follow SetCurrent at once,
        // with no call to SetPreferredDateFormat.
        TRegionalSettings dotted;
        dotted.DateSeparator = u'.';
        TRegionalSettings::SetCurrent(dotted);
        QCOMPARE(TDateHelper::GetDateSeparators(),
                 (QStringList{u"."_qs, u"/"_qs, u"-"_qs, u"'"_qs}));
        TRegionalSettings::SetCurrent(TRegionalSettings{});
        QCOMPARE(TDateHelper::GetDateSeparators(),
                 (QStringList{u"/"_qs, u"-"_qs, u"."_qs, u"'"_qs}));
    }

    void preferredFormat_data()
    {
        QTest::addColumn<QString>("systemFormat");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("month first")
            << u"M/d/yyyy"_qs << u"M/d/yyyy"_qs << 0 << u"03/05/2017"_qs << At13(2017, 3, 5);
        // Only an order spelled exactly like a default one is started with.
        QTest::newRow("day first")
            << u"dd.MM.yyyy"_qs << u"dd.MM.yyyy"_qs << 1 << u"03/05/2017"_qs << At13(2017, 3, 5);
        // Spelled as D/M/Y the format is one of the defaults, so day first is really used and
        // 03/05 becomes 3 May. The row above has the same index 1 but is read month first.
        QTest::newRow("day first spelled as an order")
            << u"D/M/Y"_qs << u"D/M/Y"_qs << 1 << u"03/05/2017"_qs << At13(2017, 5, 3);
        // A system format that begins with the year gives way to M/D/Y, so the index is 0 here,
        // though dateFormatIndex expects 2 when such a format is passed in.
        QTest::newRow("year first")
            << u"yyyy-MM-dd"_qs << u"M/D/Y"_qs << 0 << u"03/05/2017"_qs << At13(2017, 3, 5);
        QTest::newRow("no format")
            << QString() << QString() << -1 << u"03/05/2017"_qs << At13(2017, 3, 5);
    }

    void preferredFormat()
    {
        QFETCH(QString, systemFormat);
        QFETCH(QString, preferred);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(double, expected);
        TRegionalSettings settings;
        settings.ShortDateFormat = systemFormat;
        TRegionalSettings::SetCurrent(settings);
        // The preferred order is worked out in this call, so it has to be renewed after the
        // settings change.
        TDateHelper::SetPreferredDateFormat();
        QCOMPARE(TDateHelper::PreferredDateFormat(), preferred);
        QCOMPARE(TDateHelper::GetDateFormatIndex(), index);
        TDate date = 0;
        QVERIFY(TDateHelper::ConvertDate(text, date));
        QCOMPARE(date, expected);
    }

    void dateFormatIndex_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("index");
        QTest::newRow("month first") << u"MM/dd/yyyy"_qs << 0;
        QTest::newRow("day first") << u"d.M.yy"_qs << 1;
        QTest::newRow("year first given") << u"yyyy-MM-dd"_qs << 2;
        // The first character decides: the d behind the # is not taken as the start of an order.
        QTest::newRow("no letter of an order") << u"#d/M"_qs << -1;
    }

    void dateFormatIndex()
    {
        QFETCH(QString, format);
        QFETCH(int, index);
        QCOMPARE(TDateHelper::GetDateFormatIndex(format), index);
    }

    void dateFormatByIndex()
    {
        QCOMPARE(TDateHelper::GetDateFormatByIndex(0), MDY);
        QCOMPARE(TDateHelper::GetDateFormatByIndex(1), DMY);
        QCOMPARE(TDateHelper::GetDateFormatByIndex(2), YMD);
        // Below the range the first order is used, while above it the result is empty, so callers
        // have to be ready for an empty string.
        QCOMPARE(TDateHelper::GetDateFormatByIndex(-5), MDY);
        QCOMPARE(TDateHelper::GetDateFormatByIndex(3), QString());
        const QStringList own{u"a"_qs, u"b"_qs};
        QCOMPARE(TDateHelper::GetDateFormatByIndex(1, &own), u"b"_qs);
    }

    void locateMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("month");
        QTest::newRow("abbreviation") << u"mar"_qs << 3;
        QTest::newRow("SEPT") << u"SEPT"_qs << 9;
        QTest::newRow("SEPTEMBER") << u"SEPTEMBER"_qs << 9;
        // Two letters are too few, as MA could be March or May.
        QTest::newRow("two letters") << u"MA"_qs << 0;
        QTest::newRow("blanks around") << u"  Dec \t"_qs << 12;
        QTest::newRow("french accented") << u"février"_qs << 2;
        QTest::newRow("french accented capitals") << u"FÉVRIER"_qs << 2;
        QTest::newRow("german") << u"märz"_qs << 3;
        QTest::newRow("french august") << u"Août"_qs << 8;
        // A text has to be the beginning of a name. Here the name is the beginning of the text
        // instead, so the result is 0, the answer for no month.
        QTest::newRow("longer than any name") << u"DECEMBERS"_qs << 0;
        QTest::newRow("no month") << u"FOO"_qs << 0;
    }

    void locateMonth()
    {
        QFETCH(QString, text);
        QFETCH(int, month);
        QCOMPARE(TDateHelper::LocateMonth(text), month);
    }

    void locateMonthUsesRegionalNames()
    {
        TRegionalSettings dutch;
        // The name arrays count from 0 and months from 1, so index 2 is March and index 9 is
        // October.
        dutch.ShortMonthNames[2] = u"mrt"_qs;
        dutch.LongMonthNames[9] = u"oktober"_qs;
        TRegionalSettings::SetCurrent(dutch);
        QCOMPARE(TDateHelper::LocateMonth(u"MRT"), 3);
        QCOMPARE(TDateHelper::LocateMonth(u"okto"), 10);
    }

    void monthToEnglish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first occurrence only") << u"mai mai"_qs << u"May mai"_qs;
        QTest::newRow("any letter case") << u"5 DÉCEMBRE"_qs << u"5 December"_qs;
        QTest::newRow("abbreviation") << u"5 juil."_qs << u"5 Jul."_qs;
        QTest::newRow("german januar") << u"Januar"_qs << u"January"_qs;
        // January begins with the German Januar; replacing just that part would give Januaryy.
        QTest::newRow("january stays") << u"January"_qs << u"January"_qs;
        // Februarie begins with the German Februar, so the longer name has to win. Otherwise the
        // result would be Februaryie.
        QTest::newRow("afrikaans before german") << u"Februarie"_qs << u"February"_qs;
        QTest::newRow("no letters") << u"12/31/2016"_qs << u"12/31/2016"_qs;
    }

    void monthToEnglish()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TDateHelper::MonthToEnglish(text), expected);
    }

    // Hostile texts end quickly with an answer, whatever it is.
    void badInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1 MB of digits and slashes")
            << QString(500'000, u'1') + u'/' + QString(500'000, u'2');
        QTest::newRow("1 MB of month names") << u"März "_qs.repeated(200'000);
        QTest::newRow("only separators") << u"/-.,' /-.,'"_qs.repeated(1000);
        QTest::newRow("digits without separators") << QString(100'000, u'7');
        QTest::newRow("colons") << u"1:2:3: 4:5"_qs.repeated(1000);
        QTest::newRow("control characters") << QString::fromUtf16(u"\u0001\u0000\u001f/1/2");
        // A \x escape takes in all hex digits that follow, so without the break the 1 would become
        // part of D8001. Each surrogate stands without its partner, which is not valid UTF-16.
        QTest::newRow("lone surrogates") << QString::fromUtf16(u"\xD800"
                                                               u"1/2/17\xDC00");
    }

    void badInput()
    {
        QFETCH(QString, text);
        for (const QString& format : TDateHelper::GetDefaultDateFormats()) {
            TDate date = -1;
            // No answer is prescribed, but a refusal must reset the date from -1 to 0.0.
            if (!TDateHelper::ConvertDate(text, date, format))
                QCOMPARE(date, 0.0);
        }
        // What matters is that the call returns at all, with 0 where no month is found.
        QVERIFY(TDateHelper::LocateMonth(text) >= 0);
    }
};

QTEST_GUILESS_MAIN(TestDateHelper)
#include "TestDateHelper.moc"

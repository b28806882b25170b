/*
 * Converts between calendar dates and day numbers by way of a count from 1 January 1970, which
 * DayZero shifts to the 1899 base. Encoding checks the parts first and leaves result untouched
 * when it refuses them. Decoding checks nothing.
 */
#include "platform/DayNumbers.h"

#include <cmath>

namespace {

// Days from 1 January 1970 for a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years start in March here, so the leap day comes last: February 2000 counts as part of 1999.
    y -= m <= 2;
    // Division truncates towards zero; taking off 399 first rounds down instead, so year -1 gives
    // era -1 and yoe 399, not a negative yoe.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 is January and belongs to the next year.
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int((long long)yoe + era * 400 + (month <= 2));
}

// 30 December 1899 counted from 1 January 1970. A constant, so that day numbers computed
// while other files' statics are initialised are right too.
constexpr long long DayZero = DaysFromCivil(1899, 12, 30);

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDate& result)
{
    // A month outside 1 to 12 has 0 days, so this check on the day refuses it too.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = TDate(DaysFromCivil(year, unsigned(month), unsigned(day)) - DayZero);
    return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                       int millisecond, TDate& result)
{
    TDate date = 0;
    if (!TryEncodeDate(year, month, day, date))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || millisecond < 0 || millisecond > 999)
        return false;
    const double time =
        (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
    // Day -1 at 06:00 becomes -1.25; adding the time would give -0.75, which DecodeDate would
    // truncate to day 0.
    result = date >= 0 ? date + time : date - time;
    return true;
}

void DecodeDate(TDate date, int& year, int& month, int& day)
{
    CivilFromDays((long long)std::trunc(date) + DayZero, year, month, day);
}

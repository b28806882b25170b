#pragma once

#include "platform/DayNumbers.h"

#include <QString>
#include <QStringList>

// Turns the many ways statement files write a day ("12/31'16", "5-MAR-17", "31. März 2017",
// "Mar 5, 2017", "20170305", "Thursday 2nd March 2017 10:30 (UTC)") into one day number.
// Its few options are process-wide and set once: the start-up year, the preferred date
// order from the regional settings, and the separators built from the regional date
// separator.
class TDateHelper
{
public:
    // aDateFormat is one of GetDefaultDateFormats, or empty for the preferred format;
    // YearToUse is the year of a date written without one, 0 meaning the start-up year.
    // A day found is returned at 13:00. aDate is 0 whenever the result is false, and also
    // for a 29 February in a year without one, which still counts as a date.
    static bool ConvertDate(QStringView s, TDate& aDate, QStringView aDateFormat = {},
                            int YearToUse = 0);
    // The same, and readers gets bit i set for every order i of GetDefaultDateFormats that
    // reads the text by itself; aDate is still the reading of the first order that does,
    // counting from aDateFormat.
    static bool ConvertDate(QStringView s, TDate& aDate, QStringView aDateFormat, int YearToUse,
                            quint8& readers);

    // "m/d/y", "d/m/y", "y/m/d": the items of the QIF date order choice, by index.
    static const QStringList& GetDefaultDateFormats();
    // Entry i of list (of the default orders without one); a negative i counts as 0, an i
    // beyond the end gives the empty text.
    static QString GetDateFormatByIndex(int i, const QStringList* list = nullptr);
    // The order whose first letter is that of aShortDateFormat (of the preferred format
    // when empty); -1 when none fits.
    static int GetDateFormatIndex(QStringView aShortDateFormat = {});
    // The regional date separator followed by "/", "-", "." and "'" where not already
    // listed. Made again only when the regional separator changes.
    static const QStringList& GetDateSeparators();

    // 1 to 12 for an English, regional or translated month name or its start ("SEPT"),
    // at least three letters long; 0 otherwise.
    static int LocateMonth(QStringView s);
    // s with Afrikaans, Portuguese, Spanish, French and German month names (and a few
    // French and Spanish abbreviations) replaced by English ones, whatever their case.
    static QString MonthToEnglish(QStringView s);

    // The year that two-digit years and dates without a year are read against: aYear, or
    // the year of the system clock when aYear is 0.
    static void InitCurrentYear(int aYear = 0);
    static int CurrentYear();
    // Takes the regional short date format, or "M/D/Y" when that starts with the year.
    static void SetPreferredDateFormat();
    static QString PreferredDateFormat();

private:
    static bool Convert(QStringView s, TDate& aDate, QStringView aDateFormat, int YearToUse,
                        quint8* readers);
};

#pragma once

#include "presentation/DateFormat.h"
#include "presentation/NumberFormat.h"
#include "report/ReportValue.h"

#include <QString>

// How a report object shows the values of its expressions. Without a format, a number shows
// as the text it comes with (a cell or a total as the program shows it), else as a plain
// number, and a date in the regional short date format, with the regional separators in force
// when the value is shown.
class TReportDisplayFormat
{
public:
    TReportDisplayFormat();

    // A date format of the Settings boxes' notation ("YYYY-MM-DD"). Throws TReportError
    // when it shows no part of a date.
    static TReportDisplayFormat ForDates(const QString& format);
    // "%W.Dn": D decimals with thousands separators; "%W.Df": without them. The width W
    // is accepted and has no effect. Throws TReportError for anything else.
    static TReportDisplayFormat ForNumbers(const QString& format);

    // A number equal to 0 shows as nothing.
    void SetHideZeros(bool hide) { FHideZeros = hide; }

    QString Format(const TReportValue& value) const;

private:
    TDateFormat FDates;
    TNumberFormat FNumbers;
    bool FHideZeros = false;
    bool FFormatsNumbers = false;
};

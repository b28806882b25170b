#pragma once

#include "platform/DayNumbers.h"
#include "recognize/Money.h"

#include <QString>

// One value as the report sees it: a table cell, a sum, a page number or today's date.
struct TReportValue
{
    enum class TKind : quint8 { Empty, Number, Money, Date, Text };

    TKind Kind = TKind::Empty;
    double Number = 0; // the number, or the day number of a date
    // A text; for a number, the text it is shown as where no format of the report's says
    // otherwise (empty: a plain number).
    QString Text;
    TMoneyTotal Money; // an amount or a sum of amounts, exactly

    static TReportValue OfNumber(double value, const QString& shown = {})
    {
        return {TKind::Number, value, shown, {}};
    }
    static TReportValue OfMoney(const TMoneyTotal& value, const QString& shown = {})
    {
        return {TKind::Money, 0, shown, value};
    }
    // Day 0 means "no date" and gives an empty value.
    static TReportValue OfDate(TDate day)
    {
        return day == 0 ? TReportValue{} : TReportValue{TKind::Date, day, {}, {}};
    }
    static TReportValue OfText(const QString& text) { return {TKind::Text, 0, text, {}}; }
};

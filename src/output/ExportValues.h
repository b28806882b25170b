#pragma once

#include "platform/DayNumbers.h"

#include <QString>

// Values as the file formats other than CSV spell them, whatever the regional settings:
// numbers with a full stop and no grouping, dates in a fixed order.

// The decimal that the double stands for, to 15 significant digits (what a double holds
// exactly), so that the noise of sums goes: -87.42, never -87.4200000001. At least
// minDecimals decimals; never an exponent. The value is finite.
void AppendDecimal(QString& out, double value, int minDecimals = 0);
// Money: at least two decimals, "-100.00".
inline void AppendMoney(QString& out, double value)
{
    AppendDecimal(out, value, 2);
}

// The currency of a format that must name one: the statement's, else US dollars, the
// currency that OFX assumes.
QString CurrencyOrDefault(const QString& currency);
// The currency as an ISO 4217 code: three letters as they stand, in capitals, a sign that
// stands for one currency ("€") as its code; empty for any other.
QString IsoCurrency(const QString& currency);

// "2017-01-31"
void AppendIsoDate(QString& out, TDate date);
// "2017-01-31", or empty for no date (0).
QString IsoDateOrNone(TDate date);
// "01/31/2017"
void AppendUsDate(QString& out, TDate date);
// "20170131"
void AppendCompactDate(QString& out, TDate date);

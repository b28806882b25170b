#pragma once

#include "platform/DayNumbers.h"
#include "recognize/Money.h"

#include <QString>

// Values as the file formats other than CSV spell them, whatever the regional settings:
// numbers with a full stop and no grouping, dates in a fixed order.

// The decimal that the double stands for, to 15 significant digits (what a double holds
// exactly): a price or quantity writes back as it was read. At least minDecimals decimals;
// never an exponent. The value is finite.
void AppendDecimal(QString& out, double value, int minDecimals = 0);
// Money, exactly: at least two decimals and every decimal it has, "-100.00", "0.125".
inline void AppendMoney(QString& out, TMoney value)
{
    AppendExact(out, DigitsOf(value), 2);
}
// A total, which readers' limits keep from overflowing.
void AppendMoney(QString& out, const TMoneyTotal& value);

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

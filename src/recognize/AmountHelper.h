#pragma once

#include "recognize/Money.h"

#include <QString>

// What an amount text holds: an amount, none, or an amount beyond what money holds (10^15
// or more either way, or more digits than TMoney keeps), which readers refuse.
enum class TAmountReading : quint8 { NotAnAmount, Amount, BeyondMoney };

// Turns the many ways statement files write money ("1.234,56", "(12.00)", "100.00 DR",
// "USD 5", ...) into one exact signed decimal, never through a double. Never fails loudly:
// text that is not an amount gives NotAnAmount and 0. An amount beyond money gives 0 too.
TAmountReading ReadAmount(QStringView text, TMoney& amount, bool aStrict);
// True for an amount that ReadAmount reads as one.
bool ConvertAmount(QStringView text, TMoney& amount, bool aStrict);

// Amounts of 10^15 or more, either way, are beyond what money holds: readers refuse them, so
// that the running balances of a statement keep their cents within TMoney's range.
bool IsMoney(TMoney amount);

// ConvertAmount without strict mode, keeping only the number (0 for non-amounts).
TMoney StrToAmount(QStringView text);

// Parses an optional sign, digits and at most one decimal separator with digits into a
// double: for numbers that are not money (the fraction of a second of an OFX time).
bool ParseDecimalNumber(QStringView text, QChar decimalSeparator, double& value);

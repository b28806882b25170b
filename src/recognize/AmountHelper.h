#pragma once

#include <QString>

// Turns the many ways statement files write money ("1.234,56", "(12.00)", "100.00 DR",
// "USD 5", ...) into one signed number. Never fails loudly: text that is not an amount
// gives False and 0.
bool ConvertAmount(QStringView text, double& amount, bool aStrict);

// Amounts of this size or more, either way, are beyond what money holds (to the cent, in a
// 64-bit count of cents with room for sums): readers refuse them, so that no balance or
// total of the amounts they keep can overflow.
inline constexpr double MoneyLimit = 1e15;

// True for an amount whose size is below MoneyLimit; never for infinity or NaN.
bool IsMoney(double amount);

// ConvertAmount without strict mode, keeping only the number (0 for non-amounts).
double StrToAmount(QStringView text);

// Parses an optional sign, digits and at most one decimal separator with digits; the
// plain locale-free number parse that ConvertAmount and balances share.
bool ParseDecimalNumber(QStringView text, QChar decimalSeparator, double& value);

#pragma once

#include <QString>

// Turns the many ways statement files write money ("1.234,56", "(12.00)", "100.00 DR",
// "USD 5", ...) into one signed number. Never fails loudly: text that is not an amount
// gives False and 0.
bool ConvertAmount(QStringView text, double& amount, bool aStrict);

// ConvertAmount without strict mode, keeping only the number (0 for non-amounts).
double StrToAmount(QStringView text);

// Parses an optional sign, digits and at most one decimal separator with digits; the
// plain locale-free number parse that ConvertAmount and balances share.
bool ParseDecimalNumber(QStringView text, QChar decimalSeparator, double& value);

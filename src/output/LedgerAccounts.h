#pragma once

#include "recognize/Money.h"

#include <QString>

struct TAccountSummary;

// The account names of plain-text accounting journals: the statement's account under
// Assets or, for a credit card or credit line, Liabilities, named after its number
// ("Assets:Bank:CHK1"); the other side of each transaction is not known.

// Letters, digits and "-", starting with a capital or a digit: a name part that every
// journal program takes.
QString LedgerAccountName(const TAccountSummary& summary);
// Where an amount of the statement's account is balanced: Expenses:Unknown for money that
// went out, Income:Unknown for money that came in.
QString CounterAccountName(TMoney amount);

#pragma once

#include "platform/DayNumbers.h"
#include "recognize/Money.h"

#include <QString>

#include <vector>

class TItemListModel;

// One account of a loaded file at a glance: what the window's Accounts page shows and
// --summary prints.
struct TAccountOverview
{
    // As it was loaded, with its folder.
    QString FileName;
    // The account number, or where the file gives none its own name for it (QIF).
    QString Account;
    // As the file names it ("CHECKING").
    QString AccountType;
    QString Currency;
    // The transactions the table holds (split parts not counted), of them the repeats and
    // the changed versions of earlier ones (same ID, another day or amount).
    int Rows = 0;
    int Repeated = 0;
    int Changed = 0;
    TDate FirstDate = 0;
    TDate LastDate = 0;
    // From the running balances: before the first transaction and after the last (exact
    // sums, which the opening balance may be, need no room).
    TMoneyTotal OpeningBalance;
    TMoneyTotal ClosingBalance;
    // The statement's own ledger balance, where the file has one.
    bool HasLedgerBalance = false;
    TMoneyTotal LedgerBalance;
};

// Every account with transactions in the list, in the order the accounts were read.
std::vector<TAccountOverview> OverviewOfAccounts(const TItemListModel& transactions);

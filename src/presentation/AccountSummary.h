#pragma once

#include "platform/DayNumbers.h"
#include "recognize/Money.h"

#include <QString>

#include <vector>

class TItemListModel;
class TParsedAccount;
class TParsedTransaction;

// Which rows of a list an account summary takes.
enum class TSummarizedRows {
    Checked, // the rows an export writes
    Shown,   // every row the list shows, checked or not: the Accounts page, --summary
};

// What the rows of one account come to: what the window's Accounts page shows and --summary
// prints, and what the formats that group rows by account (a workbook's Accounts sheet, a
// JSON account, an OFX statement, a QIF block, the journals' accounts) write about it.
struct TAccountSummary
{
    // Null for rows that no reader's account holds.
    const TParsedAccount* Account = nullptr;
    // As it was loaded, with its folder.
    QString FileName;
    // The account number as the rows show it (GetAccountID).
    QString AccountID;
    // What tells the account apart wherever it is named: the number, else the account's own
    // name (QIF), else the name of its file.
    QString Name;
    // The type as the file names it ("CHECKING"), and its kind (AccountKind).
    QString AccountType;
    quint8 Kind = 0;
    QString Currency;
    // The rows taken, split parts among them, in the order the list shows them.
    std::vector<const TParsedTransaction*> Rows;
    // Their transactions (split parts not counted), and of those the repeats and the changed
    // versions of earlier ones (same ID, another day or amount).
    int Transactions = 0;
    int Repeated = 0;
    int Changed = 0;
    // The first and the last day of the rows taken, without a time of day; 0 when no row has
    // a date.
    TDate FirstDate = 0;
    TDate LastDate = 0;
    // From the running balances of the transactions taken, in the order of their file: before
    // the first and after the last (under a day range, those of the days shown). Exact sums,
    // which the opening balance may be, need no room.
    TMoneyTotal OpeningBalance;
    TMoneyTotal ClosingBalance;
    // Whether the statement gave its ledger balance.
    bool HasLedgerBalance = false;
    // That balance; else the account's running balance after its last row (for rows that
    // no account holds, the sum of their amounts).
    TMoneyTotal LedgerBalance;
};

// The accounts of the list's rows, in the order their first rows show.
std::vector<TAccountSummary> SummarizeAccounts(const TItemListModel& list, TSummarizedRows rows);

#pragma once

#include "output/ExportJob.h"
#include "platform/DayNumbers.h"
#include "recognize/Money.h"

#include <QString>

#include <vector>

class TItemListModel;
class TParsedAccount;
class TParsedTransaction;

// What the written rows of one account come to: the facts that formats grouping rows by
// account (a workbook's Accounts sheet, a JSON account, an OFX statement, a QIF block) write
// about it, and its rows.
struct TAccountSummary
{
    // Null for rows that no reader's account holds.
    const TParsedAccount* Account = nullptr;
    QString FileName;
    // The account number as the rows show it (GetAccountID).
    QString AccountID;
    // What tells the account apart where a format names it: the number, else the account's
    // own name (QIF), else the name of its file.
    QString Name;
    // The type as the file names it ("CHECKING"), and its kind (AccountKind).
    QString AccountType;
    quint8 Kind = 0;
    QString Currency;
    // The checked rows, split parts among them, in the order the list shows them.
    std::vector<const TParsedTransaction*> Rows;
    TDate FirstDate = 0;
    TDate LastDate = 0;
    // Whether the statement gave its ledger balance.
    bool HasLedgerBalance = false;
    // That balance; else the account's running balance after its last row (for rows that
    // no account holds, the sum of their amounts).
    TMoneyTotal LedgerBalance;
};

// The accounts of the checked rows of a transaction list, in the order their first rows
// show.
std::vector<TAccountSummary> SummarizeAccounts(const TItemListModel& list);

// Whether a format that writes each transaction as one record on its day writes the row: a
// split part goes with its parent, and a transaction without a date is never given one, so
// it is left out and counted in the outcome.
bool WritesRecord(const TParsedTransaction& T, TWriteOutcome& outcome);

#pragma once

#include <QString>

class TItemListModel;

// Writes the checked transactions of the list as a plain-text accounting journal that
// hledger and ledger read: per transaction its date, payee and memo (as a comment), the
// transaction's ID as the tag "fitid", the amount posted to the statement's account
// (LedgerAccountName) in its currency, balanced by Expenses:Unknown or Income:Unknown. Whole
// or not at all. True when the file was written; otherwise failure holds the system's reason.
bool SaveJournalFile(const QString& fileName, const TItemListModel& list, QString& failure);

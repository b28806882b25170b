#pragma once

#include <QString>

class TItemListModel;

// Writes the checked transactions of the list as a Beancount ledger: an open directive for
// each account used, then per transaction its date, payee and memo (as the narration), the
// transaction's ID as the metadata "fitid", the amount posted to the statement's account
// (LedgerAccountName) in its currency, balanced by Expenses:Unknown or Income:Unknown. Whole
// or not at all. True when the file was written; otherwise failure holds the system's reason.
bool SaveBeancountFile(const QString& fileName, const TItemListModel& list, QString& failure);

#pragma once

#include <QString>

class TItemListModel;

// Writes the checked transactions of the list as JSON (UTF-8), grouped by account:
// {"accounts": [{"file", "account", "accountType", "currency", "ledgerBalance",
// "transactions": [{"date", "amount", "payee", ...}]}]}. Numbers are JSON numbers, absent
// values are left out; a split part is written inside its parent's "splits". Written record
// by record, whole or not at all. True when the file was written; otherwise failure holds the
// system's reason.
bool SaveJsonFile(const QString& fileName, const TItemListModel& list, QString& failure);

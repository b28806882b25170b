#pragma once

#include "output/ExportJob.h"

class TTextSink;

// Writes the checked transactions of the list as JSON (UTF-8), grouped by account:
// {"accounts": [{"file", "account", "accountType", "currency", "ledgerBalance",
// "transactions": [{"date", "amount", "payee", ...}]}]}. Numbers are JSON numbers, absent
// values are left out; a split part is written inside its parent's "splits". Written record
// by record.
void WriteJson(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome);

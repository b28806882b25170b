#pragma once

#include "output/ExportJob.h"

class TTextSink;

// Writes the checked transactions of the list as a Beancount ledger: an open directive for
// each account used, then per transaction its date, payee and memo (as the narration), the
// transaction's ID as the metadata "fitid", the amount posted to the statement's account
// (LedgerAccountName) in its currency, balanced by Expenses:Unknown or Income:Unknown. Record
// by record.
void WriteBeancount(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome);

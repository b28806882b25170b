#pragma once

#include "output/ExportJob.h"

class TTextSink;

// Writes the checked transactions of the list as a plain-text accounting journal that
// hledger and ledger read: per transaction its date, the transaction's ID as its code, the
// payee and the memo (as a comment), the amount posted to the statement's account
// (LedgerAccountName) in its currency, balanced by Expenses:Unknown or Income:Unknown. Record
// by record.
void WriteJournal(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome);

#pragma once

#include "output/ExportJob.h"

class TTextSink;

// Writes the checked transactions of the list as an OFX 1.02 file (SGML with every element
// closed, UTF-8): one statement per bank or credit-card account, with its number, type,
// currency, dates, ledger balance and transactions. Investment accounts are not written: their
// numbers go to the outcome's accounts left out.
void WriteOfx(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome);

#pragma once

#include "output/ExportJob.h"

// Writes the checked transactions of the list as an Excel workbook: a sheet "Transactions"
// with the chosen columns of the CSV file in their order (header in the language in force,
// frozen, with a filter), dates as date cells, amounts as numbers and texts as text cells,
// which never run as formulas; then a sheet "Accounts" with the loaded accounts at a glance
// (SummarizeAccounts). The sheet's XML is made and compressed in chunks of rows on two
// threads and written as it comes, so no more than a few chunks are ever in memory; the file
// appears whole or not at all.
TWriteOutcome WriteXlsxFile(const TExportJob& job);

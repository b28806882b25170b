#pragma once

#include "output/Export.h"

// The statement report as one of the export formats, and in the print preview.

// Gives the format table the report's writer: before the first PDF is asked for.
void RegisterStatementReport();
// Shows the statement report of the checked transactions in the print preview, from which
// the user prints; the column choice applies as in the PDF (docs/formats.md).
TExportResult PrintTransactions(TParsedFilePresenter& presenter, const TColumnChoice& columns);

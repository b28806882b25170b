#pragma once

#include "output/ExportJob.h"

class TTextSink;

// Writes the checked transactions of the list as a QIF file: an !Account block before each
// account's records when there are several, !Type: from the account's kind, dates as
// MM/DD/YYYY and amounts with a full stop; a split part is written inside its parent as S, E
// and $ lines.
void WriteQif(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome);

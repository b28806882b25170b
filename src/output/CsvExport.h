#pragma once

#include "output/ExportJob.h"

class TTextSink;

// Writing a list as a CSV file: a header line, then one line per checked row in the order
// the list shows, with the cell texts of the column sets.

// Writes the job's list: a header line, then the checked rows.
void WriteCsv(const TExportJob& job, TTextSink& file, TWriteOutcome& outcome);

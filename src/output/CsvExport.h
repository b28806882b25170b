#pragma once

#include "presentation/ColumnChoice.h"

#include <QString>

class TItemListModel;

// Writing a list as a CSV file: a header line, then one line per checked row in the order
// the list shows, with the cell texts of the column sets.

struct TCSVOptions
{
    // The header line comes first; nothing turns it off, but the choice is kept apart.
    bool FirstRowColumnNames = true;
    // Prefix references with "R" (transactions only), so spreadsheets keep them as text.
    bool AddRToReferences = false;
    // Text cells that a spreadsheet would run as formulas get a leading apostrophe
    // (GuardFormula); off for programs that need the raw text.
    bool FormulaGuard = true;
    // Fields are cleaned of quotes, line breaks and separators instead of being quoted
    // (CleanForQuotes): a choice of the command line's conversion, which the window's Convert
    // never makes.
    bool CleanForQuotes = false;
    // The file starts with a UTF-8 byte-order mark, by which spreadsheets that take
    // unmarked text for the system's code page recognise UTF-8.
    bool ByteOrderMark = false;
    // The columns written, in their order; empty: every column.
    TColumnChoice Columns = {};
};

// Writes the list of the set to the file, whole or not at all. True when the file was
// written; otherwise failure holds the system's reason.
bool SaveCSVFile(TColumnSet set, const QString& fileName, TItemListModel& list,
                 const TColumnSets& columns, const TCSVOptions& options, QString& failure);

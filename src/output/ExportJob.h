#pragma once

#include "presentation/ColumnChoice.h"
#include "presentation/ColumnSets.h"

#include <QString>
#include <QStringList>

class TItemListModel;
class TParsedTransaction;

// The options of the formats that write a table of cells: CSV files and workbooks.
struct TTableOptions
{
    // The header line comes first; nothing turns it off, but the choice is kept apart.
    bool FirstRowColumnNames = true;
    // Prefix references with "R" (transactions only), so spreadsheets keep them as text.
    bool AddRToReferences = false;
    // Text cells that a spreadsheet would run as formulas get a leading apostrophe
    // (GuardFormula); off for programs that need the raw text.
    bool FormulaGuard = true;
    // Fields are cleaned of quotes, line breaks and separators instead of being quoted: a
    // choice of the command line's conversion, which the window's Convert never makes.
    bool CleanForQuotes = false;
    // The file starts with a UTF-8 byte-order mark, by which spreadsheets that take
    // unmarked text for the system's code page recognise UTF-8.
    bool ByteOrderMark = false;
    // The columns written, in their order; empty: every column.
    TColumnChoice Columns = {};
};

// What a writer is given: the checked rows of one list, in the order the list shows them,
// and the file to write them to.
struct TExportJob
{
    TItemListModel& List;
    TColumnSet Set;
    const TColumnSets& Columns;
    const TTableOptions& Table;
    QString FileName;
};

// What a writer tells of its work.
struct TWriteOutcome
{
    bool Written = false;
    // When nothing was written: the message for the user, with the system's reason where
    // there is one ("Cannot save to this file: Permission denied").
    QString Failure = {};
    // The accounts that the format cannot hold, left out of a file written.
    QStringList AccountsLeftOut = {};
    // Transactions without a date, left out of a format that needs one.
    int UndatedLeftOut = 0;
    // Texts cut to the lengths the format allows, or cleaned of characters it cannot carry.
    int TextsFitted = 0;
};

// Written, or the message that says why not from the system's reason.
TWriteOutcome FileOutcome(bool written, const QString& systemReason);

// Whether a format that writes each transaction as one record on its day writes the row: a
// split part goes with its parent, and a transaction without a date is never given one, so
// it is left out and counted in the outcome.
bool WritesRecord(const TParsedTransaction& T, TWriteOutcome& outcome);

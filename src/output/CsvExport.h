#pragma once

#include "output/CsvWriter.h"

#include <QString>

class TColumnSets;
class TItemListModel;
class TParsedCategory;
class TParsedTransaction;

// Writing the three lists as CSV files: a header line, then one line per checked row in
// the order the list shows, with the cell texts of the column sets.

struct TCSVOptions
{
    // The header line comes first; nothing turns it off, but the choice is kept apart.
    bool FirstRowColumnNames = true;
    // Prefix references with "R" (transactions only), so spreadsheets keep them as text.
    bool AddRToReferences = false;
    // Text cells that a spreadsheet would run as formulas get a leading apostrophe
    // (GuardFormula); off for programs that need the raw text.
    bool FormulaGuard = true;
};

// One line of cells (or of header names when there is no record), joined by c.
QString PopulateTransactionLine(TColumnSets& columns, const QString& c, const TParsedTransaction* T,
                                TPrepareFunction prepare);
QString PopulateCategoryLine(TColumnSets& columns, const QString& c, const TParsedCategory* C,
                             TPrepareFunction prepare);
QString PopulateMemorizedLine(TColumnSets& columns, const QString& c, const TParsedTransaction* M,
                              TPrepareFunction prepare);

// True when the file was written. Otherwise the user is told "Cannot save to this file",
// or, when failure is given, the system's reason is put there instead (the command line
// names the file and the reason).
bool SaveCSVFile(const QString& fileName, TItemListModel& transactions, TColumnSets& columns,
                 const TCSVOptions& options, QString* failure = nullptr);
bool SaveCSVFileCategories(const QString& fileName, TItemListModel& categories,
                           TColumnSets& columns, const TCSVOptions& options,
                           QString* failure = nullptr);
bool SaveCSVFileMemorized(const QString& fileName, TItemListModel& memorized, TColumnSets& columns,
                          const TCSVOptions& options, QString* failure = nullptr);

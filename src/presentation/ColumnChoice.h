#pragma once

#include "presentation/ColumnSets.h"

#include <QStringList>

#include <vector>

// A choice of the transaction columns that the CSV file and the workbook write: their
// positions, in the order they are written. Empty: every column, in the table's order.
using TColumnChoice = std::vector<int>;

// The transaction columns by their English headers ("Date", "Check #") or their headers in
// the language in force, without regard to letter case, in the order given. Names that head
// no column go into unknown.
TColumnChoice TransactionColumnsNamed(const QStringList& names, QStringList& unknown);
// A choice as the window's table shows it: the first column, which holds the check boxes,
// first and always; the others in the order chosen. Empty stays empty (every column).
TColumnChoice WithFirstColumnFirst(const TColumnChoice& choice);
// Every transaction column's English header, in the table's order.
QStringList TransactionColumnNames();
// The positions a choice writes: the chosen ones, or every column of the set.
TColumnChoice ColumnsWritten(const TColumnChoice& choice, TColumnSet set);

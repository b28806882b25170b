#pragma once

#include "presentation/RowText.h"

#include <QString>
#include <QStringList>

#include <vector>

class TTextSink;

// One field text in, the text to write in its place out.
using TPrepareFunction = QString (*)(const QString& field);

// How fields are protected against the separator: quoted (their quotes doubled), or, when
// Clean, cleaned of quotes, line breaks and separators.
struct TCsvFields
{
    QChar Separator;
    bool Clean = false;
};

// The list separator of the regional settings, as text.
QString CSVSeparator();

// Joins fields with separator, each passed through prepare when one is given.
QString JoinFields(const QString& separator, const QStringList& fields,
                   TPrepareFunction prepare = nullptr);

// Protects one data field against the separator of the regional settings: quoted, its
// quotes doubled.
QString PrepareCSVField(const QString& field);
QString PrepareCSVField(QStringView field, const TCsvFields& fields);

// The data line of a row (line is emptied first): each cell protected, those marked in
// guarded also guarded against formulas, joined by separator. The same text as guarding
// the text cells, then JoinFields with PrepareCSVField, without a text per cell.
void BuildDataLine(QString& line, const TRowText& row, const TCsvFields& fields,
                   const std::vector<bool>& guarded);
// The data line of row, as BuildDataLine builds it, and CR LF.
void AddCsvRow(TTextSink& file, const TRowText& row, const TCsvFields& fields,
               const std::vector<bool>& guarded);

// A text that a spreadsheet would run as a formula ("=", "+", "@", a tab, a carriage
// return, or "-" at its start, unless the whole text is a negative number such as
// "-1,234.56") gets a leading apostrophe, which
// spreadsheets show as text. Payees and memos come from strangers (an incoming transfer's
// memo); numbers and dates are never passed here.
QString GuardFormula(const QString& field);

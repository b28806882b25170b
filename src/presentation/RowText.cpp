/*
 * Fills a row's joined text from separate cells and copies them out again, empty ones included.
 */
#include "presentation/RowText.h"

TRowText::TRowText(const QStringList& cells)
{
    for (const QString& cell : cells)
        AddCell(cell);
}

QStringList TRowText::ToList() const
{
    QStringList cells;
    cells.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        cells.append(At(i).toString());
    return cells;
}

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The cell texts of one row while it is built: one text and the positions where cells end.
// One object serves row after row, so that once it has grown, building a row of 27 cells
// allocates nothing.
class TRowText
{
public:
    TRowText() = default;
    explicit TRowText(const QStringList& cells);

    void Clear()
    {
        FText.resize(0);
        FEnds.clear();
    }
    // The text of the cell being written: append to it, then EndCell.
    QString& Text() { return FText; }
    void EndCell() { FEnds.push_back(FText.size()); }
    void AddCell(QStringView cell)
    {
        FText.append(cell);
        EndCell();
    }

    int Count() const { return int(FEnds.size()); }
    QStringView At(int cell) const
    {
        Q_ASSERT(cell >= 0 && cell < Count());
        const qsizetype start = cell == 0 ? 0 : FEnds[size_t(cell - 1)];
        return QStringView(FText).mid(start, FEnds[size_t(cell)] - start);
    }
    // All cells one after the other.
    QStringView Whole() const { return FText; }
    QStringList ToList() const;

private:
    QString FText;
    std::vector<qsizetype> FEnds;
};

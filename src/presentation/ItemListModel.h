#pragma once

#include "presentation/ListItem.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

// One of the three lists (transactions, categories, memorized transactions) as a Qt item
// model. Rows are added at the end and removed from the end; sorting reorders the rows, so
// "the order the list shows" is row order for everything that walks the list later.
//
// Between BeginUpdate and EndUpdate, added rows are held back and announced to views in
// one step, so that loading a million rows does not notify views a million times.
class TItemListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // How one row sorts by a column: by a number, by its cell text (the default comparison:
    // without regard to letter case), or not at all, which makes it equal to every row.
    struct TSortKey
    {
        enum class TKind : quint8 { Number, Text, Unordered };
        TKind Kind = TKind::Text;
        double Number = 0;

        static TSortKey ByNumber(double value) { return {TKind::Number, value}; }
        static TSortKey ByText() { return {TKind::Text, 0}; }
        static TSortKey None() { return {TKind::Unordered, 0}; }
    };
    using TSortKeyOf = std::function<TSortKey(const TListItem& item, int column)>;

    // Compares two rows by their keys in the column's direction. Two numbers compare as
    // numbers; a row without order compares equal; otherwise doDefault is set and the
    // result is 0: the cell texts decide.
    static int CompareKeys(const TSortKey& key1, const TSortKey& key2, Qt::SortOrder order,
                           bool& doDefault);

    // Without sortKeyOf every column sorts by its cell texts.
    TItemListModel(int columnCount, std::function<bool(int column)> rightAligned,
                   TSortKeyOf sortKeyOf, QObject* parent = nullptr);
    ~TItemListModel() override;

    void SetHeader(const QStringList& captions);

    // Rows held, announced to views or not.
    int Count() const { return int(FItems.size()); }
    TListItem& Item(int row)
    {
        Q_ASSERT(row >= 0 && row < Count());
        return FItems[size_t(row)];
    }
    const TListItem& Item(int row) const
    {
        Q_ASSERT(row >= 0 && row < Count());
        return FItems[size_t(row)];
    }
    // Appends a checked row; returns the new count.
    int AddItem(TListItem item);
    void FillItem(int row, const TRowText& captions);
    // Removes (and frees) rows from the end until count rows remain.
    void TruncateTo(int count);
    // Changes whenever rows are removed or put in another order, so that whoever keeps
    // rows by their objects or positions knows when to look at the list afresh.
    int Generation() const { return FGeneration; }

    void BeginUpdate();
    void EndUpdate();

    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }
    void SetSortIndicator(int column, Qt::SortOrder order);
    // While refused (a load is running), sort() leaves the rows and the indicator alone.
    void SetSortingRefused(bool refused) { FSortingRefused = refused; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<int> SortedRows(int column, Qt::SortOrder order) const;
    std::vector<int> TextRanks(int column) const;
    bool MostlyDistinct(int column) const;
    void Reorder(const std::vector<int>& newOrder);
    void AnnounceHeldRows();

    const int FColumnCount;
    std::function<bool(int)> FRightAligned;
    TSortKeyOf FSortKeyOf;
    QStringList FHeader;
    std::vector<TListItem> FItems;
    int FAnnounced = 0;
    int FUpdateDepth = 0;
    int FSortColumn = -1;
    int FGeneration = 0;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    bool FSortingRefused = false;
};

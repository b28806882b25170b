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
    // Compares two rows by a column; a result of 0 with doDefault set asks for the default
    // comparison: the cell texts without regard to letter case, in the column's direction.
    using TComparer = std::function<int(const TListItem& item1, const TListItem& item2,
                                        int column, Qt::SortOrder order, bool& doDefault)>;

    TItemListModel(int columnCount, std::function<bool(int column)> rightAligned,
                   TComparer comparer, QObject* parent = nullptr);
    ~TItemListModel() override;

    void SetHeader(const QStringList& captions);
    QString HeaderCaption(int column) const;

    // Rows held, announced to views or not.
    int Count() const { return int(FItems.size()); }
    TListItem& Item(int row) { return FItems[size_t(row)]; }
    const TListItem& Item(int row) const { return FItems[size_t(row)]; }
    // Appends a checked row; returns the new count.
    int AddItem(TListItem item);
    void FillItem(int row, const QStringList& captions);
    // Removes (and frees) rows from the end until count rows remain.
    void TruncateTo(int count);

    void BeginUpdate();
    void EndUpdate();

    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }
    void SetSortIndicator(int column, Qt::SortOrder order);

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
    void Reorder(const std::vector<int>& newOrder);
    void AnnounceHeldRows();

    const int FColumnCount;
    std::function<bool(int)> FRightAligned;
    TComparer FComparer;
    QStringList FHeader;
    std::vector<TListItem> FItems;
    int FAnnounced = 0;
    int FUpdateDepth = 0;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

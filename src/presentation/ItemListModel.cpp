#include "presentation/ItemListModel.h"

#include <algorithm>
#include <numeric>

TItemListModel::TItemListModel(int columnCount, std::function<bool(int column)> rightAligned,
                               TComparer comparer, QObject* parent)
    : QAbstractTableModel(parent),
      FColumnCount(columnCount),
      FRightAligned(std::move(rightAligned)),
      FComparer(std::move(comparer))
{
}

TItemListModel::~TItemListModel() = default;

void TItemListModel::SetHeader(const QStringList& captions)
{
    FHeader = captions;
    emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

QString TItemListModel::HeaderCaption(int column) const
{
    return FHeader.value(column);
}

int TItemListModel::AddItem(TListItem item)
{
    FItems.push_back(std::move(item));
    if (FUpdateDepth == 0)
        AnnounceHeldRows();
    return Count();
}

void TItemListModel::FillItem(int row, const QStringList& captions)
{
    FItems[size_t(row)].SetCaptions(captions);
    if (row < FAnnounced)
        emit dataChanged(index(row, 0), index(row, FColumnCount - 1));
}

void TItemListModel::TruncateTo(int count)
{
    count = std::max(count, 0);
    if (count >= Count())
        return;
    if (count < FAnnounced) {
        beginRemoveRows({}, count, FAnnounced - 1);
        FItems.erase(FItems.begin() + count, FItems.end());
        FAnnounced = count;
        endRemoveRows();
    } else {
        FItems.erase(FItems.begin() + count, FItems.end());
    }
}

void TItemListModel::BeginUpdate()
{
    ++FUpdateDepth;
}

void TItemListModel::EndUpdate()
{
    if (FUpdateDepth > 0 && --FUpdateDepth == 0)
        AnnounceHeldRows();
}

void TItemListModel::AnnounceHeldRows()
{
    if (Count() <= FAnnounced)
        return;
    beginInsertRows({}, FAnnounced, Count() - 1);
    FAnnounced = Count();
    endInsertRows();
}

void TItemListModel::SetSortIndicator(int column, Qt::SortOrder order)
{
    FSortColumn = column;
    FSortOrder = order;
    emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

int TItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FAnnounced;
}

int TItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FColumnCount;
}

QVariant TItemListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TListItem& item = FItems[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return item.Captions().At(index.column()).toString();
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return item.Checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (FRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

bool TItemListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    FItems[size_t(index.row())].SetChecked(value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TItemListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant TItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return FHeader.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (FRightAligned(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return {};
}

std::vector<int> TItemListModel::SortedRows(int column, Qt::SortOrder order) const
{
    std::vector<int> rows(FItems.size());
    std::iota(rows.begin(), rows.end(), 0);
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const TListItem& first = FItems[size_t(a)];
        const TListItem& second = FItems[size_t(b)];
        bool doDefault = false;
        int result = FComparer ? FComparer(first, second, column, order, doDefault) : 0;
        if (doDefault || !FComparer)
            result = direction
                     * first.Captions().At(column).compare(second.Captions().At(column),
                                                           Qt::CaseInsensitive);
        return result < 0;
    });
    return rows;
}

void TItemListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= FColumnCount)
        return;
    AnnounceHeldRows();
    SetSortIndicator(column, order);
    Reorder(SortedRows(column, order));
}

void TItemListModel::Reorder(const std::vector<int>& newOrder)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(newOrder.size());
    for (size_t i = 0; i < newOrder.size(); ++i)
        newRowOf[size_t(newOrder[i])] = int(i);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& old : persistent)
        moved.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(persistent, moved);

    std::vector<TListItem> reordered;
    reordered.reserve(FItems.size());
    for (int row : newOrder)
        reordered.push_back(std::move(FItems[size_t(row)]));
    FItems = std::move(reordered);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

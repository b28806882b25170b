#include "presentation/ItemListModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

int Sign(double difference)
{
    return (difference > 0) - (difference < 0);
}

// The default comparison folds ASCII letters to lower case and leaves other ASCII units as
// they are.
char16_t FoldAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

// A text prepared for many comparisons. Most cell texts are ASCII, and for them the default
// comparison comes down to comparing the folded units: the first nine go into one integer
// (seven bits each, a shorter text padded with zeros), so that a million distinct
// references sort mostly by integer comparisons, without reading the texts again.
class TSortText
{
public:
    explicit TSortText(QStringView text) : FText(text)
    {
        for (const QChar c : text)
            FAscii = FAscii && c.unicode() < 0x80;
        for (qsizetype i = 0; i < KeyUnits; ++i)
            FKey = FKey << 7 | (i < text.size() ? FoldAscii(text[i].unicode()) & 0x7F : 0);
    }

    int Compare(const TSortText& other) const
    {
        if (!FAscii || !other.FAscii)
            return FText.compare(other.FText, Qt::CaseInsensitive);
        if (FKey != other.FKey)
            return FKey < other.FKey ? -1 : 1;
        const qsizetype common = std::min(FText.size(), other.FText.size());
        for (qsizetype i = KeyUnits; i < common; ++i) {
            const char16_t mine = FoldAscii(FText[i].unicode());
            const char16_t theirs = FoldAscii(other.FText[i].unicode());
            if (mine != theirs)
                return mine < theirs ? -1 : 1;
        }
        return FText.size() < other.FText.size() ? -1 : FText.size() > other.FText.size();
    }

private:
    static constexpr qsizetype KeyUnits = 9;

    QStringView FText;
    quint64 FKey = 0;
    bool FAscii = true;
};

} // namespace

TItemListModel::TItemListModel(int columnCount, std::function<bool(int column)> rightAligned,
                               TSortKeyOf sortKeyOf, QObject* parent)
    : QAbstractTableModel(parent),
      FColumnCount(columnCount),
      FRightAligned(std::move(rightAligned)),
      FSortKeyOf(std::move(sortKeyOf))
{
}

int TItemListModel::CompareKeys(const TSortKey& key1, const TSortKey& key2, Qt::SortOrder order,
                                bool& doDefault)
{
    if (key1.Kind == TSortKey::TKind::Unordered || key2.Kind == TSortKey::TKind::Unordered)
        return 0;
    if (key1.Kind == TSortKey::TKind::Number && key2.Kind == TSortKey::TKind::Number)
        return (order == Qt::AscendingOrder ? 1 : -1) * Sign(key1.Number - key2.Number);
    doDefault = true;
    return 0;
}

TItemListModel::~TItemListModel() = default;

void TItemListModel::SetHeader(const QStringList& captions)
{
    FHeader = captions;
    emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

int TItemListModel::AddItem(TListItem item)
{
    FItems.push_back(std::move(item));
    if (FUpdateDepth == 0)
        AnnounceHeldRows();
    return Count();
}

void TItemListModel::FillItem(int row, const TRowText& captions)
{
    Q_ASSERT(row >= 0 && row < Count());
    FItems[size_t(row)].SetCaptions(captions);
    if (row < FAnnounced)
        emit dataChanged(index(row, 0), index(row, FColumnCount - 1));
}

void TItemListModel::TruncateTo(int count)
{
    count = std::max(count, 0);
    if (count >= Count())
        return;
    ++FGeneration;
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

// Each row's key is taken once, so that the comparisons read a compact array instead of
// following every row to its object and its texts: a million rows take about 20 million
// comparisons.
std::vector<int> TItemListModel::SortedRows(int column, Qt::SortOrder order) const
{
    struct TRow
    {
        TSortKey Key;
        int TextRank;
        int Row;
    };
    std::vector<TRow> rows(FItems.size());
    bool byText = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TSortKey key = FSortKeyOf ? FSortKeyOf(FItems[i], column) : TSortKey::ByText();
        byText = byText || key.Kind == TSortKey::TKind::Text;
        rows[i] = {key, 0, int(i)};
    }
    if (byText) {
        const std::vector<int> ranks = TextRanks(column);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].TextRank = ranks[i];
    }
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    std::stable_sort(rows.begin(), rows.end(), [&](const TRow& first, const TRow& second) {
        bool doDefault = false;
        const int result = CompareKeys(first.Key, second.Key, order, doDefault);
        if (doDefault)
            return direction * (first.TextRank - second.TextRank) < 0;
        return result < 0;
    });
    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = rows[i].Row;
    return sorted;
}

// The rank of every row's cell text in the default comparison; texts that compare equal
// share a rank, so comparing ranks is comparing texts.
std::vector<int> TItemListModel::TextRanks(int column) const
{
    std::vector<TSortText> texts;
    std::vector<int> textOf(FItems.size());
    if (MostlyDistinct(column)) {
        // References and the like: grouping would only add a lookup per row.
        texts.reserve(FItems.size());
        for (size_t i = 0; i < FItems.size(); ++i) {
            texts.push_back(TSortText(FItems[i].Captions().At(column)));
            textOf[i] = int(i);
        }
    } else {
        // Payees, account numbers, types: a few texts many times. Only the distinct ones
        // are compared.
        QHash<QStringView, int> indexOf;
        for (size_t i = 0; i < FItems.size(); ++i) {
            const QStringView text = FItems[i].Captions().At(column);
            auto found = indexOf.constFind(text);
            if (found == indexOf.constEnd()) {
                found = indexOf.insert(text, int(texts.size()));
                texts.push_back(TSortText(text));
            }
            textOf[i] = found.value();
        }
    }
    const auto compare = [&](int first, int second) {
        return texts[size_t(first)].Compare(texts[size_t(second)]);
    };
    std::vector<int> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&](int first, int second) { return compare(first, second) < 0; });
    std::vector<int> rankOf(texts.size());
    int rank = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        if (i > 0 && compare(byText[i - 1], byText[i]) != 0)
            ++rank;
        rankOf[size_t(byText[i])] = rank;
    }
    for (int& text : textOf)
        text = rankOf[size_t(text)];
    return textOf;
}

// Judged by the first rows: more than half of them distinct.
bool TItemListModel::MostlyDistinct(int column) const
{
    const size_t sample = std::min<size_t>(FItems.size(), 1024);
    QSet<QStringView> seen;
    for (size_t i = 0; i < sample; ++i)
        seen.insert(FItems[i].Captions().At(column));
    return size_t(seen.size()) * 2 > sample;
}

void TItemListModel::sort(int column, Qt::SortOrder order)
{
    if (FSortingRefused || column < 0 || column >= FColumnCount)
        return;
    AnnounceHeldRows();
    SetSortIndicator(column, order);
    Reorder(SortedRows(column, order));
}

void TItemListModel::Reorder(const std::vector<int>& newOrder)
{
    ++FGeneration;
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

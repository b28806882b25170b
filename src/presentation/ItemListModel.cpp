/*
 * Holds a flat list of checkable rows for Qt views and asks a callback for cell texts when they
 * are needed. New rows join the end of FItems and become visible to views once FAnnounced covers
 * them, so code that signals views works with FAnnounced and code that walks the data works with
 * Count(). Sorting computes a permutation from keys and text ranks, then moves the items and the
 * persistent indexes together. Rows set aside live in a second vector. The caches of the shown row
 * and of the column widths depend on row positions and must be dropped when rows or texts change.
 */
#include "presentation/ItemListModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <future>
#include <numeric>

namespace {

// Gives -1, 0 or 1. A NaN difference, such as infinity minus infinity, fails both tests and gives
// 0, so such keys count as equal.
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
    explicit TSortText(QStringView text)
        : FText(text)
    {
        for (const QChar c : text)
            FAscii = FAscii && c.unicode() < 0x80;
        // The first unit ends up in the highest bits, so comparing keys as integers orders them as
        // comparing the units from left to right would. "AB" and "ab" both give 97, 98 and seven
        // zeros. For a text that is not ASCII the key loses bits, and Compare does not use it.
        for (qsizetype i = 0; i < KeyUnits; ++i)
            FKey = FKey << 7 | (i < text.size() ? FoldAscii(text[i].unicode()) & 0x7F : 0);
    }

    int Compare(const TSortText& other) const
    {
        // One text outside ASCII is enough to need the full Unicode comparison; the keys mean
        // something only when both sides are ASCII.
        if (!FAscii || !other.FAscii)
            return FText.compare(other.FText, Qt::CaseInsensitive);
        if (FKey != other.FKey)
            return FKey < other.FKey ? -1 : 1;
        // Equal keys settle the first nine units, so the loop starts behind them and does not run
        // at all when the shorter text has nine units or fewer.
        const qsizetype common = std::min(FText.size(), other.FText.size());
        for (qsizetype i = KeyUnits; i < common; ++i) {
            const char16_t mine = FoldAscii(FText[i].unicode());
            const char16_t theirs = FoldAscii(other.FText[i].unicode());
            if (mine != theirs)
                return mine < theirs ? -1 : 1;
        }
        // With the common part equal, the shorter text comes first; equal lengths give 0.
        return FText.size() < other.FText.size() ? -1 : FText.size() > other.FText.size();
    }

private:
    // Nine units of seven bits take 63 of the key's 64 bits; a tenth would push the first unit out
    // at the top.
    static constexpr qsizetype KeyUnits = 9;

    // A view, not a copy: the characters must outlive this object. In TextRanks they lie in its
    // buffer.
    QStringView FText;
    quint64 FKey = 0;
    bool FAscii = true;
};

// How wide a text shows, in the widths of ordinary letters: the ideographs and syllables of
// Chinese, Japanese and Korean take two.
qsizetype ShownWidth(QStringView text)
{
    // Starts from one per UTF-16 unit and adds one for each wide unit, so the result lies between
    // the length and twice the length. A character stored as a surrogate pair already counts two
    // by its two units.
    qsizetype width = text.size();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
            || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
            || (u >= 0xFFE0 && u <= 0xFFE6))
            ++width;
    }
    return width;
}

// The widest text of each column over some rows; the first row wins a tie.
struct TLongestTexts
{
    // Texts and Widths run in parallel, one entry per column. A width of 0 means that no text has
    // been taken yet, and an empty text never replaces anything.
    std::vector<QString> Texts;
    std::vector<qsizetype> Widths;

    explicit TLongestTexts(size_t columns)
        : Texts(columns),
          Widths(columns, 0)
    {
    }

    void Take(size_t column, QStringView text)
    {
        // No text shows wider than twice its length: most need no closer look.
        if (2 * text.size() <= Widths[column])
            return;
        // Only a strictly greater width replaces the held text, which is what lets the first row
        // win a tie. With a width of 10 held, a text of 5 units was already turned away above, as
        // it can reach 10 at most.
        if (const qsizetype width = ShownWidth(text); width > Widths[column]) {
            Texts[column] = text.toString();
            Widths[column] = width;
        }
    }
};

// Measures the rows from `from` up to but not including `to`. It reads the items and writes only
// to its own locals, so two calls can run at once on separate ranges as long as nobody changes the
// items meanwhile.
TLongestTexts LongestTexts(const std::vector<TListItem>& items, size_t from, size_t to,
                           int columnCount, const TItemListModel::TRowTextsOf& rowTextsOf)
{
    TLongestTexts longest(static_cast<size_t>(columnCount));
    TRowText cells;
    for (size_t row = from; row < to; ++row) {
        rowTextsOf(items[row], cells, TItemListModel::EveryCell);
        // The callback may fill fewer cells than there are columns, or more; both counts bound the
        // loop.
        for (int column = 0; column < std::min(columnCount, cells.Count()); ++column)
            longest.Take(size_t(column), cells.At(column));
    }
    return longest;
}

// Texts of later rows replace the earlier ones only when wider.
void TakeLonger(TLongestTexts& earlier, const TLongestTexts& later)
{
    for (size_t column = 0; column < earlier.Texts.size(); ++column)
        earlier.Take(column, later.Texts[column]);
}

} // namespace

TItemListModel::TItemListModel(int columnCount, std::function<bool(int column)> rightAligned,
                               TSortKeyOf sortKeyOf, TRowTextsOf rowTextsOf, QObject* parent)
    : QAbstractTableModel(parent),
      FColumnCount(columnCount),
      FRightAligned(std::move(rightAligned)),
      FSortKeyOf(std::move(sortKeyOf)),
      FRowTextsOf(std::move(rowTextsOf))
{
    // Calling an empty std::function throws, so a missing callback is replaced by one that leaves
    // the row without cells. The rest of the class can then call FRowTextsOf without a test.
    if (!FRowTextsOf)
        FRowTextsOf = [](const TListItem&, TRowText& cells, int) { cells.Clear(); };
}

int TItemListModel::CompareKeys(const TSortKey& key1, const TSortKey& key2, Qt::SortOrder order,
                                bool& doDefault)
{
    // Leaves doDefault as it was, so callers must set it to false before the call.
    if (key1.Kind == TSortKey::TKind::Unordered || key2.Kind == TSortKey::TKind::Unordered)
        return 0;
    // The direction is applied here for numbers: 3 against 5 gives -1 ascending and 1 descending.
    // For texts the caller applies it, see SortedRows.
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
    // Within an update the row stays held back until the outermost EndUpdate, or until a sort
    // announces it. The returned count includes held rows.
    if (FUpdateDepth == 0)
        AnnounceHeldRows();
    return Count();
}

void TItemListModel::ChangedRow(int row)
{
    Q_ASSERT(row >= 0 && row < Count());
    // The cached cells are those of the old text; -1 matches no row, so the next CellText fills
    // them again.
    if (row == FShownRow)
        FShownRow = -1;
    // Its cells may have become shorter: the columns are measured afresh.
    if (row < FMeasuredRows)
        FMeasuredRows = 0;
    // Views do not know held rows yet, and index() would give an invalid index for them.
    if (row < FAnnounced)
        emit dataChanged(index(row, 0), index(row, FColumnCount - 1));
}

void TItemListModel::SetAllChecked(bool checked, const TRowFilter& only)
{
    // Reaches held rows too, but not those set aside.
    for (TListItem& item : FItems) {
        if (!only || only(item))
            item.SetChecked(checked);
    }
    // Only the first column carries a check state, so the signal covers that column and that role
    // alone.
    if (FAnnounced > 0)
        emit dataChanged(index(0, 0), index(FAnnounced - 1, 0), {Qt::CheckStateRole});
}

void TItemListModel::SetRowsChecked(const std::vector<int>& rows, bool checked)
{
    if (rows.empty())
        return;
    for (int row : rows)
        Item(row).SetChecked(checked);
    // The rows may come in any order, so one signal spans from the lowest to the highest, cut off
    // at the announced rows. Rows 7, 2 and 5 with 6 rows announced give a signal for 2 to 5.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    if (*first < FAnnounced)
        emit dataChanged(index(*first, 0), index(std::min(*last, FAnnounced - 1), 0),
                         {Qt::CheckStateRole});
}

namespace {

// Replaces characters one for one, so a carriage return followed by a line feed becomes two
// blanks.
void AppendCell(QString& text, QStringView cell)
{
    for (const QChar c : cell)
        text += c == u'\t' || c == u'\r' || c == u'\n' ? QChar(u' ') : c;
}

} // namespace

QString TItemListModel::TabSeparatedRows(const std::vector<int>& rows,
                                         const std::vector<int>& columns) const
{
    QString text;
    const auto addLine = [&](const auto& cellOf) {
        for (size_t i = 0; i < columns.size(); ++i) {
            Q_ASSERT(columns[i] >= 0 && columns[i] < FColumnCount);
            if (i > 0)
                text += u'\t';
            // The view from CellText is copied here before the next cell is asked for, as another
            // row's texts would overwrite it.
            AppendCell(text, cellOf(columns[i]));
        }
        text += u'\n';
    };
    // A column without a caption gives an empty cell, so the columns stay aligned with the rows
    // below.
    addLine([this](int column) { return FHeader.value(column); });
    for (int row : rows)
        addLine([this, row](int column) { return CellText(row, column); });
    return text;
}

int TItemListModel::CheckedCount() const
{
    return int(std::count_if(FItems.begin(), FItems.end(),
                             [](const TListItem& item) { return item.Checked(); }));
}

TItemListModel::TCheckCounts TItemListModel::CheckCounts(const TRowFilter& only) const
{
    if (!only)
        return {Count(), CheckedCount()};
    TCheckCounts counts;
    for (const TListItem& item : FItems) {
        if (!only(item))
            continue;
        ++counts.Rows;
        if (item.Checked())
            ++counts.Checked;
    }
    return counts;
}

void TItemListModel::ChangedAllRows()
{
    ForgetRowTexts();
    if (FAnnounced > 0)
        emit dataChanged(index(0, 0), index(FAnnounced - 1, FColumnCount - 1));
}

void TItemListModel::ForgetRowTexts()
{
    // FShownRow is a position, so it is also wrong once rows are removed. Resetting FMeasuredRows
    // makes the next measurement drop the old widths and start at row 0.
    FShownRow = -1;
    FMeasuredRows = 0;
}

QStringView TItemListModel::CellText(int row, int column) const
{
    Q_ASSERT(row >= 0 && row < Count());
    // One call of the callback serves all cells of a row, as long as requests stay on that row.
    // This const method writes the cache without a lock, so it must not be called on several
    // threads at once.
    if (row != FShownRow) {
        FRowTextsOf(FItems[size_t(row)], FShownCells, EveryCell);
        FShownRow = row;
    }
    return column >= 0 && column < FShownCells.Count() ? FShownCells.At(column) : QStringView();
}

QString TItemListModel::LongestCellText(int column) const
{
    MeasureNewRows();
    return column >= 0 && size_t(column) < FLongest.size() ? FLongest[size_t(column)] : QString();
}

// A million rows take about half a second to format: the two halves are measured at once.
void TItemListModel::MeasureNewRows() const
{
    TLongestTexts longest{size_t(FColumnCount)};
    // Earlier results are carried on only while they still count. After ForgetRowTexts the widths
    // start at 0, or texts of removed rows would keep a column wide.
    if (FMeasuredRows > 0) {
        longest.Texts = std::move(FLongest);
        longest.Widths = std::move(FLongestWidths);
    }
    const size_t from = size_t(FMeasuredRows);
    const size_t to = FItems.size();
    // With 10000 new rows from row 0, the middle is 5000: this thread measures rows 0 to 4999 and
    // the other one 5000 to 9999. Both call FRowTextsOf at the same time.
    const size_t middle = from + (to - from) / 2;
    constexpr size_t FewRows = 4096;
    // Stays invalid for fewer than 4096 rows; this thread then measures the whole range.
    std::future<TLongestTexts> laterHalf;
    if (to - from >= FewRows) {
        laterHalf = std::async(std::launch::async, LongestTexts, std::cref(FItems), middle, to,
                               FColumnCount, std::cref(FRowTextsOf));
    }
    // The earlier half is merged first, so that on equal widths the text of the earlier row stays.
    TakeLonger(longest, LongestTexts(FItems, from, laterHalf.valid() ? middle : to, FColumnCount,
                                     FRowTextsOf));
    // Waits for the other thread, which reads FItems by reference, and passes on an exception
    // thrown there.
    if (laterHalf.valid())
        TakeLonger(longest, laterHalf.get());
    FLongest = std::move(longest.Texts);
    FLongestWidths = std::move(longest.Widths);
    FMeasuredRows = Count();
}

void TItemListModel::TruncateTo(int count)
{
    count = std::max(count, 0);
    // Done before the early return below, so that emptying the list also frees the set-aside rows
    // when no other row is left.
    if (count == 0)
        FSetAside.clear();
    if (count >= Count())
        return;
    // Raised only when rows of the list really go, since the return above has dealt with a count
    // that removes nothing.
    ++FGeneration;
    ForgetRowTexts();
    if (count < FAnnounced) {
        // Views hear only of rows they know, while the erase takes held rows as well. With 10
        // rows, 8 of them announced, and a count of 5, views are told of rows 5 to 7 and rows 5 to
        // 9 are erased.
        beginRemoveRows({}, count, FAnnounced - 1);
        FItems.erase(FItems.begin() + count, FItems.end());
        FAnnounced = count;
        endRemoveRows();
    } else {
        FItems.erase(FItems.begin() + count, FItems.end());
    }
}

void TItemListModel::RemoveLoad(quint32 load)
{
    const auto broughtBy = [load](const TListItem& item) { return item.Load() == load; };
    // Views do not show set-aside rows, so these go without a signal, and the generation stays if
    // the load has no other rows.
    FSetAside.erase(std::remove_if(FSetAside.begin(), FSetAside.end(), broughtBy), FSetAside.end());
    // Splits the items into announced rows before this point and held rows from it on; the two
    // need different treatment.
    const auto held = FItems.begin() + FAnnounced;
    const auto announced = std::count_if(FItems.begin(), held, broughtBy);
    if (announced == 0 && std::none_of(held, FItems.end(), broughtBy))
        return;
    ++FGeneration;
    ForgetRowTexts();
    // A sort may have spread the rows anywhere: one reset tells views at once.
    if (announced > 0)
        beginResetModel();
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(), broughtBy), FItems.end());
    // remove_if keeps the order of the remaining rows, so the announced ones still stand in front
    // and only their number drops. With 100 announced rows, 30 of them from this load, 70 remain
    // announced, whatever happens to the held ones.
    FAnnounced -= int(announced);
    if (announced > 0)
        endResetModel();
}

void TItemListModel::BeginUpdate()
{
    // Updates may nest; the depth counts the open ones.
    ++FUpdateDepth;
}

void TItemListModel::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the depth never falls below 0.
    if (FUpdateDepth > 0 && --FUpdateDepth == 0)
        AnnounceHeldRows();
}

void TItemListModel::AnnounceHeldRows()
{
    if (Count() <= FAnnounced)
        return;
    // Qt wants the old row count until beginInsertRows has returned. The items are already in
    // FItems, but rowCount reports FAnnounced, so the new count takes effect only on the next
    // line.
    beginInsertRows({}, FAnnounced, Count() - 1);
    FAnnounced = Count();
    endInsertRows();
}

// Records the column and direction and has the header repainted, but moves no rows; a later
// KeepSorted or SetAside sorts by them.
void TItemListModel::SetSortIndicator(int column, Qt::SortOrder order)
{
    FSortColumn = column;
    FSortOrder = order;
    emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

int TItemListModel::rowCount(const QModelIndex& parent) const
{
    // Items have no children, so a valid parent has no rows. Held rows are left out until they are
    // announced.
    return parent.isValid() ? 0 : FAnnounced;
}

int TItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FColumnCount;
}

QVariant TItemListModel::data(const QModelIndex& index, int role) const
{
    // Checks the row against rowCount, which never exceeds the number of items, so the access
    // below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TListItem& item = FItems[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // Copies the text, as the view would not survive a request for another row.
        return CellText(index.row(), index.column()).toString();
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return item.Checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (FRightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        return FRowNoteOf ? FRowNoteOf(item) : QString();
    case RepeatRole:
        return int(item.Repeat());
    default:
        return {};
    }
}

bool TItemListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // A partially checked state counts as unchecked.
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
    // Vertical headers and sections out of range get Qt's default answer, which for rows is their
    // number.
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
    // Ranking builds and sorts the whole column's texts, so it is skipped when no key asks for
    // text.
    if (byText) {
        const std::vector<int> ranks = TextRanks(column);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].TextRank = ranks[i];
    }
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    // Rows that compare equal keep their present order, in both directions. Sorting by one column
    // and then by another thus leaves ties of the second in the order of the first.
    std::stable_sort(rows.begin(), rows.end(), [&](const TRow& first, const TRow& second) {
        bool doDefault = false;
        const int result = CompareKeys(first.Key, second.Key, order, doDefault);
        // Ranks run from 0 to less than the row count, so the difference cannot overflow. Ranks 2
        // and 5 in descending order give -1 * -3 = 3, so the first row does not go before the
        // second.
        if (doDefault)
            return direction * (first.TextRank - second.TextRank) < 0;
        return result < 0;
    });
    std::vector<int> sorted(rows.size());
    // The result lists old rows by new position: sorted[0] is the present row of the item that
    // goes to the top.
    for (size_t i = 0; i < rows.size(); ++i)
        sorted[i] = rows[i].Row;
    return sorted;
}

// The rank of every row's cell text in the default comparison; texts that compare equal
// share a rank, so comparing ranks is comparing texts.
std::vector<int> TItemListModel::TextRanks(int column) const
{
    // The column's texts, built once into one buffer. Room that is reserved and not used
    // costs no memory.
    QString buffer;
    buffer.reserve(qsizetype(FItems.size()) * 32);
    // Where each row's text ends in the buffer; it starts where the one before ends. The texts
    // "ab", "" and "c" give 2, 2 and 3, so the middle row runs from 2 with length 0.
    std::vector<qsizetype> ends;
    ends.reserve(FItems.size());
    TRowText cells;
    for (const TListItem& item : FItems) {
        FRowTextsOf(item, cells, column);
        // A row without this cell adds nothing to the buffer but still gets its end below, so rows
        // and ends stay in step.
        if (column < cells.Count())
            buffer.append(cells.At(column));
        ends.push_back(buffer.size());
    }
    // These views point into the buffer, which must not change from here on: the sort texts and
    // the hash keys below rely on them.
    const auto cellOf = [&](size_t row) {
        const qsizetype start = row == 0 ? 0 : ends[row - 1];
        return QStringView(buffer).mid(start, ends[row] - start);
    };

    std::vector<TSortText> texts;
    // For each row the index of its text in `texts`; at the end it is overwritten with the rank.
    std::vector<int> textOf(FItems.size());
    if (MostlyDistinct(cellOf)) {
        // References and the like: grouping would only add a lookup per row.
        texts.reserve(FItems.size());
        for (size_t i = 0; i < FItems.size(); ++i) {
            texts.push_back(TSortText(cellOf(i)));
            textOf[i] = int(i);
        }
    } else {
        // Payees, account numbers, types: a few texts many times. Only the distinct ones
        // are compared.
        QHash<QStringView, int> indexOf;
        // The hash tells upper from lower case, so "Abc" and "abc" become two entries here. They
        // still get the same rank below, where the comparison folds case.
        for (size_t i = 0; i < FItems.size(); ++i) {
            const QStringView text = cellOf(i);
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
    // The rank rises only where a text differs from its predecessor. The sorted texts "abc", "ABC"
    // and "b" get the ranks 0, 0 and 1.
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
bool TItemListModel::MostlyDistinct(const std::function<QStringView(size_t row)>& cellOf) const
{
    // A wrong guess costs time but not correctness, as both ways of filling `texts` lead to the
    // same ranks.
    const size_t sample = std::min<size_t>(FItems.size(), 1024);
    QSet<QStringView> seen;
    for (size_t i = 0; i < sample; ++i)
        seen.insert(cellOf(i));
    // Of 1024 sampled rows, 513 distinct texts are enough and 512 are not. An empty list gives
    // false, and the grouping loop then has nothing to do.
    return size_t(seen.size()) * 2 > sample;
}

void TItemListModel::sort(int column, Qt::SortOrder order)
{
    if (FSortingRefused || column < 0 || column >= FColumnCount)
        return;
    // The sort covers every item, held ones included. If they were not announced first, a held row
    // could land among the announced ones without views having heard of it.
    AnnounceHeldRows();
    SetSortIndicator(column, order);
    Reorder(SortedRows(column, order));
}

void TItemListModel::KeepSorted()
{
    // Held rows are announced even when no sorting follows.
    AnnounceHeldRows();
    if (FSortColumn < 0 || FSortColumn >= FColumnCount || Count() < 2)
        return;
    Reorder(SortedRows(FSortColumn, FSortOrder));
}

void TItemListModel::Reorder(const std::vector<int>& newOrder)
{
    ++FGeneration;
    // Must come before the persistent indexes are read, since views and proxies may create some in
    // answer to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Turns the order round, from old row by new position to new row by old position. The order 2,
    // 0, 1 gives 1, 2, 0: old row 0 moves to row 1.
    std::vector<int> newRowOf(newOrder.size());
    for (size_t i = 0; i < newOrder.size(); ++i)
        newRowOf[size_t(newOrder[i])] = int(i);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& old : persistent)
        moved.append(index(newRowOf[size_t(old.row())], old.column()));
    // Without this, selections and the current row would stay at their old positions and so point
    // at other items.
    changePersistentIndexList(persistent, moved);

    PermuteItems(newOrder);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Sends no signals, so the caller has to wrap it in a layout change or a reset. Each row must
// occur exactly once in newOrder: an item left out would be lost, and one named twice would be
// moved from twice.
void TItemListModel::PermuteItems(const std::vector<int>& newOrder)
{
    // The position now belongs to another item, so the cached cells no longer fit it.
    FShownRow = -1;
    std::vector<TListItem> reordered;
    reordered.reserve(FItems.size());
    for (int row : newOrder)
        reordered.push_back(std::move(FItems[size_t(row)]));
    FItems = std::move(reordered);
}

void TItemListModel::SetAside(const TOutside& outside)
{
    Q_ASSERT(FUpdateDepth == 0);
    AnnounceHeldRows();
    ++FGeneration;
    ForgetRowTexts();
    beginResetModel();
    // Everything comes back before the new test is applied, so rows set aside by an earlier call
    // are judged again, and a test that is false for every row brings all of them back.
    BringBackSetAside();
    // Keeps the order within both groups, so the rows that stay need no new sort.
    const auto inside = std::stable_partition(
        FItems.begin(), FItems.end(), [&](const TListItem& item) { return !outside(item); });
    FSetAside.assign(std::make_move_iterator(inside), std::make_move_iterator(FItems.end()));
    // What is left behind the partition are moved-from items, which must go before the count is
    // taken.
    FItems.erase(inside, FItems.end());
    FAnnounced = Count();
    endResetModel();
}

// The rows come back where they belong: in load order (by load, then by their number in
// it), then in the order of the column the list is sorted by.
void TItemListModel::BringBackSetAside()
{
    if (FSetAside.empty())
        return;
    for (TListItem& item : FSetAside)
        FItems.push_back(std::move(item));
    FSetAside.clear();
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // The numbers are read once per row instead of in each comparison. They come from the sort key
    // of column 0, or are 0 without a key function, in which case rows of one load keep their
    // relative order.
    std::vector<double> numbers(FItems.size());
    for (size_t row = 0; row < FItems.size(); ++row)
        numbers[row] = FSortKeyOf ? FSortKeyOf(FItems[row], 0).Number : 0;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TListItem& first = FItems[size_t(a)];
        const TListItem& second = FItems[size_t(b)];
        if (first.Load() != second.Load())
            return first.Load() < second.Load();
        return numbers[size_t(a)] < numbers[size_t(b)];
    });
    // Load order is set first because the sort after it is stable: rows that tie in the sorted
    // column end up in load order.
    PermuteItems(order);
    if (FSortColumn >= 0)
        PermuteItems(SortedRows(FSortColumn, FSortOrder));
}

// Visits the rows of the list in their order, then the set-aside ones. It neither tells views nor
// drops cached texts, so a visit that changes what cells show needs ChangedAllRows afterwards.
void TItemListModel::VisitEveryItem(const std::function<void(TListItem& item)>& visit)
{
    for (std::vector<TListItem>* items : {&FItems, &FSetAside}) {
        for (TListItem& item : *items)
            visit(item);
    }
}

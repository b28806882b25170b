#pragma once

#include "presentation/ListItem.h"
#include "presentation/RowText.h"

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
//
// The model keeps no cell texts: they are built from each row's object when a view paints
// the row, a sort compares texts or the columns are measured, so that a list of a million
// rows costs its objects and little more.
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

    // Fills cells with the texts of the item's row; with onlyCell 0 or more, only that cell
    // is needed: the others may be empty or left out. Called on several threads at once
    // when the columns are measured.
    static constexpr int EveryCell = -1;
    using TRowTextsOf = std::function<void(const TListItem& item, TRowText& cells, int onlyCell)>;

    // Without sortKeyOf every column sorts by its cell texts; without rowTextsOf every cell
    // is empty.
    TItemListModel(int columnCount, std::function<bool(int column)> rightAligned,
                   TSortKeyOf sortKeyOf, TRowTextsOf rowTextsOf = {}, QObject* parent = nullptr);
    ~TItemListModel() override;

    void SetHeader(const QStringList& captions);
    // A row's note, its tooltip; views also read whether the row repeats an earlier one
    // under RepeatRole (a TRepeatRule as int).
    static constexpr int RepeatRole = Qt::UserRole + 1;
    using TRowNoteOf = std::function<QString(const TListItem& item)>;
    void SetRowNote(TRowNoteOf rowNoteOf) { FRowNoteOf = std::move(rowNoteOf); }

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
    // Checks or clears every row (of those that only says so of, when given), or the rows
    // given; views are told.
    using TRowFilter = std::function<bool(const TListItem& item)>;
    void SetAllChecked(bool checked, const TRowFilter& only = {});
    void SetRowsChecked(const std::vector<int>& rows, bool checked);
    int CheckedCount() const;
    // The rows that only says so of (every row when it is empty), and of them the checked.
    struct TCheckCounts
    {
        int Rows = 0;
        int Checked = 0;
    };
    TCheckCounts CheckCounts(const TRowFilter& only) const;
    // The texts of a row (or, with ChangedAllRows, of every row) are no longer what the
    // model's function gives: its object or the formats changed. Views are told.
    void ChangedRow(int row);
    void ChangedAllRows();
    // Valid until the next call.
    QStringView CellText(int row, int column) const;
    // The header line and the rows, in the order given, of the columns given (positions, in
    // the order shown), as a spreadsheet pastes them: cells separated by tabs, lines ended by
    // line feeds, and the tabs and line breaks within a cell made blanks.
    QString TabSeparatedRows(const std::vector<int>& rows, const std::vector<int>& columns) const;
    // The text of the column's widest cell (the first such row's), told by its characters,
    // those of Chinese, Japanese and Korean counting twice: the widest on screen but for
    // unusual mixes of narrow and wide letters. Rows are measured once:
    // rows added since the last call are measured then.
    QString LongestCellText(int column) const;
    // Removes (and frees) rows from the end until count rows remain.
    void TruncateTo(int count);
    // Removes (and frees) every row that the load brought, wherever the rows stand.
    void RemoveLoad(quint32 load);
    // Sets aside the rows for which outside says so: they leave the row count, the views and
    // every walk over the rows (and so every export) until a later call lets them back,
    // into the order the list shows. Undo and Clear take set-aside rows too.
    using TOutside = std::function<bool(const TListItem& item)>;
    void SetAside(const TOutside& outside);
    int SetAsideCount() const { return int(FSetAside.size()); }
    // Every row, the set-aside ones included.
    void VisitEveryItem(const std::function<void(TListItem& item)>& visit);
    // Puts the rows in the order of the column the list is sorted by, if any, so that rows
    // added since the last sort stand where the sort mark says; views are told.
    void KeepSorted();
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
    bool MostlyDistinct(const std::function<QStringView(size_t row)>& cellOf) const;
    void MeasureNewRows() const;
    void ForgetRowTexts();
    void Reorder(const std::vector<int>& newOrder);
    void PermuteItems(const std::vector<int>& newOrder);
    void BringBackSetAside();
    void AnnounceHeldRows();

    const int FColumnCount;
    std::function<bool(int)> FRightAligned;
    TSortKeyOf FSortKeyOf;
    TRowTextsOf FRowTextsOf;
    TRowNoteOf FRowNoteOf;
    // The texts of the row a view asked for last: it asks for a row's cells one by one.
    mutable TRowText FShownCells;
    mutable int FShownRow = -1;
    // The longest text of each column over the rows before FMeasuredRows.
    mutable std::vector<QString> FLongest;
    mutable std::vector<qsizetype> FLongestWidths;
    mutable int FMeasuredRows = 0;
    QStringList FHeader;
    std::vector<TListItem> FItems;
    std::vector<TListItem> FSetAside;
    int FAnnounced = 0;
    int FUpdateDepth = 0;
    int FSortColumn = -1;
    int FGeneration = 0;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    bool FSortingRefused = false;
};

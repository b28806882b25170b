#include "output/CsvExport.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "output/CheckedRows.h"
#include "platform/BatchPipe.h"
#include "platform/SystemUtils.h"
#include "platform/UserTexts.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"

#include <algorithm>

namespace {

// Which cells of the set's rows the formula guard protects: those of free text.
std::vector<bool> GuardedCells(TColumnSet set, const TCSVOptions& options)
{
    std::vector<bool> guarded(size_t(TColumnSets::ColumnCount(set)));
    for (size_t i = 0; i < guarded.size(); ++i)
        guarded[i] = options.FormulaGuard && TColumnSets::HoldsText(set, int(i));
    return guarded;
}

// Below this many rows a second thread costs more than it saves.
constexpr int RowsWorthSharing = 20000;
// Rows are formatted in chunks of this many, taken in turn by the two threads: small
// enough that the chunks waiting to be written take little memory, large enough that
// handing one over costs nothing.
constexpr int ChunkRows = 4096;

const TCSVBlocks& OddChunk(TBatchPipe<TCSVBlocks>& pipe)
{
    const TCSVBlocks* lines = pipe.Next();
    Q_ASSERT(lines); // the other thread formats every odd chunk, or its error comes here
    return *lines;
}

// Writes the lines of one list: the header, then the checked rows in the order shown.
// cells(row, record) fills the row with the record's cell texts, or the header names when
// there is no record. On a large list a second thread formats every other chunk of rows
// while this one formats the chunks between and writes them all in order, so the file is
// the same either way.
template <typename TRecord, typename TCells>
bool SaveLines(const QString& fileName, TItemListModel& list, const TCSVOptions& options,
               QString* failure, TColumnSet set, TRecord* (TListItem::*record)() const,
               TCells cells)
{
    const QString separator = CSVSeparator();
    TCSVFileWriter file(fileName);
    // Built even when not written: it settles the column positions before two threads read
    // them.
    TRowText header;
    cells(header, nullptr);
    if (options.FirstRowColumnNames)
        file.AddLine(JoinFields(separator, header.ToList()));
    const std::vector<bool> guarded = GuardedCells(set, options);
    const auto formatRows = [&](int first, int last, auto& lines) {
        TRowText row;
        ForEachCheckedRow(list, first, last, record, [&](TRecord& object) {
            cells(row, &object);
            lines.AddRow(row, separator.front(), guarded);
        });
    };
    const int count = list.Count();
    const auto chunkEnd = [count](int first) { return std::min(count, first + ChunkRows); };
    if (count < RowsWorthSharing) {
        formatRows(0, count, file);
    } else {
        TBatchPipe<TCSVBlocks> odd([&](TBatchPipe<TCSVBlocks>& pipe) {
            for (int first = ChunkRows; first < count; first += 2 * ChunkRows) {
                TCSVBlocks* lines = pipe.Fill();
                if (!lines)
                    return;
                lines->Clear();
                formatRows(first, chunkEnd(first), *lines);
                pipe.Hand(lines);
            }
        });
        for (int first = 0; first < count; first += ChunkRows) {
            if ((first / ChunkRows) % 2 == 0)
                formatRows(first, chunkEnd(first), file);
            else
                file.AddBlocks(OddChunk(odd));
        }
    }
    if (file.Commit())
        return true;
    if (failure)
        *failure = file.ErrorString();
    else
        ShowMessageBox(UserText(TUserText::CannotSave), MB_OK);
    return false;
}

void AddRToReference(TParsedTransaction& T)
{
    const QString& reference = T.Reference();
    if (!reference.isEmpty() && !reference.startsWith(u'R'))
        T.SetReference(u'R' + reference);
}

} // namespace

QString PopulateTransactionLine(TColumnSets& columns, const QString& c, const TParsedTransaction* T,
                                TPrepareFunction prepare)
{
    QStringList cells;
    columns.PopulateHeaderOrRow(cells, T);
    return JoinFields(c, cells, prepare);
}

QString PopulateCategoryLine(TColumnSets& columns, const QString& c, const TParsedCategory* C,
                             TPrepareFunction prepare)
{
    QStringList cells;
    columns.PopulateHeaderOrRowCategory(cells, C);
    return JoinFields(c, cells, prepare);
}

QString PopulateMemorizedLine(TColumnSets& columns, const QString& c, const TParsedTransaction* M,
                              TPrepareFunction prepare)
{
    QStringList cells;
    columns.PopulateHeaderOrRowMemorized(cells, M);
    return JoinFields(c, cells, prepare);
}

bool SaveCSVFile(const QString& fileName, TItemListModel& transactions, TColumnSets& columns,
                 const TCSVOptions& options, QString* failure)
{
    return SaveLines(fileName, transactions, options, failure, TColumnSet::Transactions,
                     &TListItem::Transaction, [&](TRowText& row, TParsedTransaction* T) {
                         if (T && options.AddRToReferences)
                             AddRToReference(*T);
                         columns.PopulateRowText(row, T);
                     });
}

bool SaveCSVFileCategories(const QString& fileName, TItemListModel& categories,
                           TColumnSets& columns, const TCSVOptions& options, QString* failure)
{
    return SaveLines(
        fileName, categories, options, failure, TColumnSet::Categories, &TListItem::Category,
        [&](TRowText& row, TParsedCategory* C) { columns.PopulateRowTextCategory(row, C); });
}

bool SaveCSVFileMemorized(const QString& fileName, TItemListModel& memorized, TColumnSets& columns,
                          const TCSVOptions& options, QString* failure)
{
    return SaveLines(
        fileName, memorized, options, failure, TColumnSet::Memorized, &TListItem::Transaction,
        [&](TRowText& row, TParsedTransaction* M) { columns.PopulateRowTextMemorized(row, M); });
}

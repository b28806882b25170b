#include "output/CsvExport.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "output/CheckedRows.h"
#include "output/CsvWriter.h"
#include "output/RowChunks.h"
#include "output/TextSink.h"
#include "presentation/ItemListModel.h"

#include <algorithm>

namespace {

// Which cells of the written rows the formula guard protects: those of free text.
std::vector<bool> GuardedCells(TColumnSet set, const TTableOptions& options,
                               const TColumnChoice& written)
{
    std::vector<bool> guarded(written.size());
    for (size_t i = 0; i < guarded.size(); ++i)
        guarded[i] =
            options.FormulaGuard && TColumnSets::Kind(set, written[i]) == TColumnKind::Text;
    return guarded;
}

// The chosen cells of a row, in the chosen order; the row itself when every column is
// written as it stands.
const TRowText& ChosenCells(const TRowText& row, const TColumnChoice& choice, TRowText& chosen)
{
    if (choice.empty())
        return row;
    chosen.Clear();
    for (int cell : choice)
        chosen.AddCell(row.At(cell));
    return chosen;
}

// Writes the lines of one list: the header, then the checked rows in the order shown, on two
// threads when the list is large. cells(row, record) fills the row with the record's cell
// texts, or the header names when there is no record.
template <TColumnSet Set, typename TCells>
void WriteLines(TTextSink& file, TItemListModel& list, const TTableOptions& options, TCells cells)
{
    using TRecord = TRecordOf<Set>;
    const TCsvFields fields{.Separator = CSVSeparator().front(), .Clean = options.CleanForQuotes};
    if (options.ByteOrderMark)
        file.AddByteOrderMark();
    const TColumnChoice written = ColumnsWritten(options.Columns, Set);
    if (options.FirstRowColumnNames) {
        // Header names come from language files, which anyone may write: each is protected
        // as a text cell is.
        TRowText header;
        TRowText chosen;
        cells(header, nullptr);
        AddCsvRow(file, ChosenCells(header, options.Columns, chosen), fields,
                  std::vector<bool>(written.size(), options.FormulaGuard));
    }
    const std::vector<bool> guarded = GuardedCells(Set, options, written);
    const auto formatRows = [&](int first, int last, auto& lines) {
        TRowText row;
        TRowText chosen;
        ForEachCheckedRow<TRecord>(list, first, last, [&](TRecord& object) {
            cells(row, &object);
            AddCsvRow(lines, ChosenCells(row, options.Columns, chosen), fields, guarded);
        });
    };
    ForEachRowChunk<TTextSink>(list.Count(), formatRows,
                               [&](const TTextSink& lines) { file.AddBlocks(lines); });
}

// The row's cells with the reference prefixed by "R", which the transaction keeps without:
// the prefix is the CSV file's, not the statement's.
void PopulateWithR(const TColumnSets& columns, TRowText& row, const TParsedTransaction& T)
{
    constexpr int reference = TColumnSets::Position(TTransactionColumn::Reference);
    columns.Populate<TColumnSet::Transactions>(row, &T);
    const QStringView cell = row.At(reference);
    if (cell.isEmpty() || cell.startsWith(u'R'))
        return;
    // Kept, so that its memory serves row after row; each formatting thread has its own.
    thread_local TRowText prefixed;
    prefixed.Clear();
    for (int i = 0; i < row.Count(); ++i) {
        if (i == reference)
            prefixed.Text() += u'R';
        prefixed.Text() += row.At(i);
        prefixed.EndCell();
    }
    std::swap(row, prefixed);
}

} // namespace

void WriteCsv(const TExportJob& job, TTextSink& file, TWriteOutcome&)
{
    const TColumnSets& columns = job.Columns;
    const TTableOptions& options = job.Table;
    switch (job.Set) {
    case TColumnSet::Transactions:
        WriteLines<TColumnSet::Transactions>(
            file, job.List, options, [&](TRowText& row, const TParsedTransaction* T) {
                if (T && options.AddRToReferences)
                    PopulateWithR(columns, row, *T);
                else
                    columns.Populate<TColumnSet::Transactions>(row, T);
            });
        return;
    case TColumnSet::Categories:
        WriteLines<TColumnSet::Categories>(file, job.List, options,
                                           [&](TRowText& row, const TParsedCategory* C) {
                                               columns.Populate<TColumnSet::Categories>(row, C);
                                           });
        return;
    case TColumnSet::Memorized:
        WriteLines<TColumnSet::Memorized>(file, job.List, options,
                                          [&](TRowText& row, const TParsedTransaction* M) {
                                              columns.Populate<TColumnSet::Memorized>(row, M);
                                          });
        return;
    }
    Q_UNREACHABLE();
}

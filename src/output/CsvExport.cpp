#include "output/CsvExport.h"

#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "output/CheckedRows.h"
#include "platform/SystemUtils.h"
#include "platform/UserTexts.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"

namespace {

void GuardFormulas(QStringList& cells, TColumnSet set)
{
    for (int i = 0; i < cells.size(); ++i) {
        if (TColumnSets::HoldsText(set, i))
            cells[i] = GuardFormula(cells[i]);
    }
}

// Writes the lines of one list: the header, then the checked rows in the order shown.
// cells(list, record) fills the list with the record's cell texts, or the header names
// when there is no record.
template <typename TRecord, typename TCells>
bool SaveLines(const QString& fileName, TItemListModel& list, const TCSVOptions& options,
               QString* failure, TColumnSet set, TRecord* (TListItem::*record)() const,
               TCells cells)
{
    const QString separator = CSVSeparator();
    TCSVFileWriter file(fileName);
    QStringList fields;
    if (options.FirstRowColumnNames) {
        cells(fields, nullptr);
        file.AddLine(JoinFields(separator, fields));
    }
    ForEachCheckedRow(list, record, [&](TRecord& object) {
        cells(fields, &object);
        if (options.FormulaGuard)
            GuardFormulas(fields, set);
        file.AddLine(JoinFields(separator, fields, PrepareCSVField));
    });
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

QString PopulateTransactionLine(TColumnSets& columns, const QString& c,
                                const TParsedTransaction* T, TPrepareFunction prepare)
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

QString PopulateMemorizedLine(TColumnSets& columns, const QString& c,
                              const TParsedTransaction* M, TPrepareFunction prepare)
{
    QStringList cells;
    columns.PopulateHeaderOrRowMemorized(cells, M);
    return JoinFields(c, cells, prepare);
}

bool SaveCSVFile(const QString& fileName, TItemListModel& transactions, TColumnSets& columns,
                 const TCSVOptions& options, QString* failure)
{
    return SaveLines(fileName, transactions, options, failure, TColumnSet::Transactions,
                     &TListItem::Transaction, [&](QStringList& cells, TParsedTransaction* T) {
                         if (T && options.AddRToReferences)
                             AddRToReference(*T);
                         columns.PopulateHeaderOrRow(cells, T);
                     });
}

bool SaveCSVFileCategories(const QString& fileName, TItemListModel& categories,
                           TColumnSets& columns, const TCSVOptions& options,
                           QString* failure)
{
    return SaveLines(fileName, categories, options, failure, TColumnSet::Categories,
                     &TListItem::Category, [&](QStringList& cells, TParsedCategory* C) {
                         cells.clear();
                         columns.PopulateHeaderOrRowCategory(cells, C);
                     });
}

bool SaveCSVFileMemorized(const QString& fileName, TItemListModel& memorized,
                          TColumnSets& columns, const TCSVOptions& options,
                          QString* failure)
{
    return SaveLines(fileName, memorized, options, failure, TColumnSet::Memorized,
                     &TListItem::Transaction, [&](QStringList& cells, TParsedTransaction* M) {
                         cells.clear();
                         columns.PopulateHeaderOrRowMemorized(cells, M);
                     });
}

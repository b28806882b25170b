#include "output/CsvExport.h"

#include "platform/SystemUtils.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"

namespace {

QString CannotSaveText()
{
    return u"Cannot save to this file"_qs; // id 10063
}

// Builds the lines of one list: header, then every checked row that carries a record.
template <typename TRecord, typename TLine>
bool SaveLines(const QString& fileName, TItemListModel& list, const TCSVOptions& options,
               QString* failure, TRecord* (TListItem::*record)() const, TLine line)
{
    const QString separator = CSVSeparator();
    TCSVFileWriter file(fileName);
    if (options.FirstRowColumnNames)
        file.AddLine(line(separator, nullptr, nullptr));
    for (int row = 0; row < list.Count(); ++row) {
        const TListItem& item = list.Item(row);
        TRecord* object = (item.*record)();
        if (item.Checked() && object)
            file.AddLine(line(separator, object, PrepareCSVField));
    }
    if (file.Commit())
        return true;
    if (failure)
        *failure = file.ErrorString();
    else
        ShowMessageBox(CannotSaveText(), MB_OK);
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
    return SaveLines(fileName, transactions, options, failure, &TListItem::Transaction,
                     [&](const QString& c, TParsedTransaction* T, TPrepareFunction prepare) {
                         if (T && options.AddRToReferences)
                             AddRToReference(*T);
                         return PopulateTransactionLine(columns, c, T, prepare);
                     });
}

bool SaveCSVFileCategories(const QString& fileName, TItemListModel& categories,
                           TColumnSets& columns, const TCSVOptions& options,
                           QString* failure)
{
    return SaveLines(fileName, categories, options, failure, &TListItem::Category,
                     [&](const QString& c, TParsedCategory* C, TPrepareFunction prepare) {
                         return PopulateCategoryLine(columns, c, C, prepare);
                     });
}

bool SaveCSVFileMemorized(const QString& fileName, TItemListModel& memorized,
                          TColumnSets& columns, const TCSVOptions& options,
                          QString* failure)
{
    return SaveLines(fileName, memorized, options, failure, &TListItem::Transaction,
                     [&](const QString& c, TParsedTransaction* M, TPrepareFunction prepare) {
                         return PopulateMemorizedLine(columns, c, M, prepare);
                     });
}

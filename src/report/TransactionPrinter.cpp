#include "report/TransactionPrinter.h"

#include "model/ParsedTransaction.h"
#include "presentation/AccountSummary.h"
#include "presentation/ColumnSets.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportPreview.h"
#include "report/ReportTemplate.h"

#include <optional>

namespace {

const QString DataSourceName = u"frDB"_qs;
constexpr int TextSize = 255;
constexpr TColumnSet Set = TColumnSet::Transactions;

// The report's own fields, after the columns'.
enum class TOwnField : int { File, Account, Currency, Group };

int FieldOf(TOwnField field)
{
    return TColumnSets::ColumnCount(Set) + int(field);
}

// The exact amount behind a money column's cell; nothing for the other columns (the numbers
// of investments are no money: the report neither sums them nor formats them as money).
std::optional<TMoney> MoneyOf(const TParsedTransaction& T, int position)
{
    using enum TTransactionColumn;
    switch (TTransactionColumn(position)) {
    case Amount:
        return T.SplitPart() ? T.SplitAmount() : T.Amount();
    case In:
        return T.AmountIn();
    case Out:
        return T.AmountOut();
    case Balance:
        return T.Balance();
    default:
        return std::nullopt;
    }
}

bool IsMoneyColumn(int position)
{
    return MoneyOf(TParsedTransaction(), position).has_value();
}

// The fields of the columns, at their positions: a column that the choice leaves out has
// neither label nor values. Money columns are currency fields, summed in the currency format.
void AddFields(TReportTable& table, const TColumnSets& columns, const TColumnChoice& choice)
{
    std::vector<bool> shown(size_t(TColumnSets::ColumnCount(Set)));
    for (int position : ColumnsWritten(choice, Set))
        shown[size_t(position)] = true;
    using TType = TReportTable::TFieldType;
    const QStringList headers = columns.Texts<Set>(nullptr);
    const TNumberFormat money(columns.CurrencyFormat());
    for (int position = 0; position < TColumnSets::ColumnCount(Set); ++position) {
        const bool number = IsMoneyColumn(position);
        table.AddField({.Name = TColumnSets::EnglishHeader(Set, position),
                        .Type = number ? TType::Currency : TType::Text,
                        .Label = shown[size_t(position)] ? headers[position] : QString(),
                        .Size = TextSize,
                        .Numbers = money});
    }
    for (const QString& name : {u"file"_qs, u"account"_qs, u"currency"_qs, u"group"_qs})
        table.AddField({.Name = name, .Type = TType::Text, .Label = name, .Size = TextSize});
    Q_ASSERT(table.FieldCount() == FieldOf(TOwnField::Group) + 1);
}

// What tells the account apart in its header: its number (or name, or file), its type and
// currency, and its file where the name is not already that.
QString AccountText(const TAccountSummary& account)
{
    QStringList parts{account.Name, account.AccountType, account.Currency};
    if (account.FileName != account.Name)
        parts << account.FileName;
    parts.removeAll(QString());
    return parts.join(u" · "_qs);
}

// The cells of the chosen columns as the list shows them, and the numbers of money cells
// that show one.
void AddCells(TReportTable& table, int record, const TParsedTransaction& T,
              const TColumnSets& columns, const TColumnChoice& chosen, TRowText& row)
{
    columns.Populate<Set>(row, &T);
    for (int position : chosen) {
        const QString cell = row.At(position).toString();
        if (cell.isEmpty())
            continue;
        if (const std::optional<TMoney> money = MoneyOf(T, position))
            table.SetCurrency(record, position, *money, cell);
        else
            table.SetText(record, position, cell);
    }
}

// The chosen columns that the statement's layout prints: a table of every column would hold
// texts that no page shows (a third of a large report's memory).
TColumnChoice PrintedColumns(const TColumnChoice& chosen)
{
    static const QSet<QString> printed = [] {
        try {
            return LoadReportTemplate(StatementReportTemplate).FieldsRead();
        } catch (const TReportError&) {
            return QSet<QString>(); // the report itself says what is wrong with its template
        }
    }();
    if (printed.isEmpty())
        return chosen;
    TColumnChoice kept;
    for (int position : chosen) {
        if (printed.contains(TColumnSets::EnglishHeader(Set, position)))
            kept.push_back(position);
    }
    return kept;
}

} // namespace

TTransactionPrinter::TTransactionPrinter() = default;
TTransactionPrinter::~TTransactionPrinter() = default;

TReportTable* TTransactionPrinter::GetDataset()
{
    if (!FDataset) {
        FDataset = std::make_unique<TReportTable>();
        AddFields(*FDataset, TColumnSets(), {});
    }
    return FDataset.get();
}

void TTransactionPrinter::AddTransactions(TReportTable* aDataSet, const TItemListModel& aListView,
                                          const TColumnSets& columns, const TColumnChoice& choice)
{
    const TColumnChoice chosen = PrintedColumns(ColumnsWritten(choice, Set));
    *aDataSet = TReportTable();
    AddFields(*aDataSet, columns, chosen);
    TRowText row;
    const std::vector<TAccountSummary> accounts =
        SummarizeAccounts(aListView, TSummarizedRows::Checked);
    for (size_t group = 0; group < accounts.size(); ++group) {
        const TAccountSummary& account = accounts[group];
        const QString accountText = AccountText(account);
        for (const TParsedTransaction* T : account.Rows) {
            const int record = aDataSet->Append();
            AddCells(*aDataSet, record, *T, columns, chosen, row);
            aDataSet->SetText(record, FieldOf(TOwnField::File), T->FileName());
            aDataSet->SetText(record, FieldOf(TOwnField::Account), accountText);
            aDataSet->SetText(record, FieldOf(TOwnField::Currency), account.Currency);
            aDataSet->SetText(record, FieldOf(TOwnField::Group), QString::number(group));
        }
    }
}

void TTransactionPrinter::PDF(const QString& aFileName, const QString& aResourceName,
                              const QString& aTitle, TReportTable* aDataset)
{
    if (!aDataset)
        return;
    TReport report(LoadReportTemplate(aResourceName), *aDataset, DataSourceName);
    report.SetDescription(aTitle);
    report.ExportPDF(aFileName);
}

void TTransactionPrinter::Print(const QString& aResourceName, const QString& aTitle,
                                TReportTable* aDataset)
{
    if (!aDataset)
        return;
    TReport report(LoadReportTemplate(aResourceName), *aDataset, DataSourceName);
    report.SetDescription(aTitle);
    ShowReportPreview(report);
}

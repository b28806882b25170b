#include "report/TransactionPrinter.h"

#include "model/ParsedTransaction.h"
#include "output/CheckedRows.h"
#include "report/Report.h"
#include "report/ReportPreview.h"

namespace {

// The fields in the order they are made.
enum TField : int {
    tdate,
    amount,
    inflow,
    outflow,
    balance,
    payee,
    memo,
    category,
    checknum,
    filename,
    currency,
    FieldCount
};

const QString DataSourceName = u"frDB"_qs;
constexpr int TextSize = 255;

void AddFields(TReportTable& table)
{
    using TType = TReportTable::TFieldType;
    const TReportTable::TField fields[] = {
        {u"tdate"_qs, TType::Date, u"Date"_qs, 0},
        {u"amount"_qs, TType::Currency, u"Amount"_qs, 0},
        {u"inflow"_qs, TType::Currency, u"In"_qs, 0},
        {u"outflow"_qs, TType::Currency, u"Out"_qs, 0},
        {u"balance"_qs, TType::Currency, u"Balance"_qs, 0},
        {u"payee"_qs, TType::Text, u"Payee"_qs, TextSize},
        {u"memo"_qs, TType::Text, u"Memo"_qs, TextSize},
        {u"category"_qs, TType::Text, u"Category"_qs, TextSize},
        {u"checknum"_qs, TType::Text, u"Check #"_qs, TextSize},
        {u"filename"_qs, TType::Text, u"File Name"_qs, TextSize},
        {u"currency"_qs, TType::Text, u"Currency"_qs, TextSize},
    };
    for (const TReportTable::TField& field : fields)
        table.AddField(field);
    Q_ASSERT(table.FieldCount() == FieldCount);
}

} // namespace

TTransactionPrinter::TTransactionPrinter() = default;
TTransactionPrinter::~TTransactionPrinter() = default;

TReportTable* TTransactionPrinter::GetDataset()
{
    if (!FDataset) {
        FDataset = std::make_unique<TReportTable>();
        AddFields(*FDataset);
    }
    return FDataset.get();
}

void TTransactionPrinter::AddTransactions(TReportTable* aDataSet, const TItemListModel& aListView)
{
    aDataSet->Clear();
    ForEachCheckedRow<TParsedTransaction>(
        aListView, [&](const TParsedTransaction& T) { AddTransaction(aDataSet, T); });
}

void TTransactionPrinter::AddTransaction(TReportTable* aDataSet, const TParsedTransaction& T)
{
    Q_ASSERT(aDataSet->FieldCount() == FieldCount);
    const int record = aDataSet->Append();
    aDataSet->SetDate(record, tdate, T.Date());
    aDataSet->SetCurrency(record, amount, T.Amount());
    aDataSet->SetCurrency(record, inflow, T.AmountIn());
    aDataSet->SetCurrency(record, outflow, T.AmountOut());
    // A split part has no balance of its own: its parent's row shows it.
    if (!T.SplitPart())
        aDataSet->SetCurrency(record, balance, T.Balance());
    aDataSet->SetText(record, payee, T.Payee());
    aDataSet->SetText(record, memo, T.Memo());
    aDataSet->SetText(record, category, T.RawCategory());
    aDataSet->SetText(record, checknum, T.CheckNum());
    aDataSet->SetText(record, filename, T.FileName());
    aDataSet->SetText(record, currency, T.Currency());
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

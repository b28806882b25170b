#include "report/ReportOutput.h"

#include "presentation/FilePresenter.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"

namespace {

// The statement report: a copy of the checked transactions in a table, laid out by the
// built-in template. The report has no title of its own: the template shows none.
template <typename TOutput>
TWriteOutcome RunReport(const TItemListModel& transactions, const TColumnSets& columns,
                        const TColumnChoice& choice, TOutput output)
{
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), transactions, columns, choice);
    try {
        output(printer);
        return {.Written = true};
    } catch (const TReportError& error) {
        return {.Failure = error.Text()};
    }
}

TWriteOutcome WriteStatementReport(const TExportJob& job)
{
    return RunReport(job.List, job.Columns, job.Table.Columns, [&](TTransactionPrinter& printer) {
        printer.PDF(job.FileName, StatementReportTemplate, QString(), printer.GetDataset());
    });
}

} // namespace

void RegisterStatementReport()
{
    RegisterExportWriter(TExportFormat::Pdf, WriteStatementReport);
}

TExportResult PrintTransactions(TParsedFilePresenter& presenter, const TColumnChoice& columns)
{
    const TWriteOutcome outcome = RunReport(
        presenter.Transactions(), presenter.Columns(), columns, [](TTransactionPrinter& printer) {
            printer.Print(StatementReportTemplate, QString(), printer.GetDataset());
        });
    return {.Written = outcome.Written, .Message = outcome.Failure};
}

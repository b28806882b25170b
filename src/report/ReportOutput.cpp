#include "report/ReportOutput.h"

#include "presentation/FilePresenter.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"

namespace {

// The statement report: a copy of the checked transactions in a table, laid out by the
// built-in template. The report has no title of its own: the template shows none.
template <typename TOutput>
TWriteOutcome RunReport(const TItemListModel& transactions, TOutput output)
{
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), transactions);
    try {
        output(printer);
        return {.Written = true};
    } catch (const TReportError& error) {
        return {.Failure = error.Text()};
    }
}

TWriteOutcome WriteStatementReport(const TExportJob& job)
{
    return RunReport(job.List, [&](TTransactionPrinter& printer) {
        printer.PDF(job.FileName, StatementReportTemplate, QString(), printer.GetDataset());
    });
}

} // namespace

void RegisterStatementReport()
{
    RegisterExportWriter(TExportFormat::Pdf, WriteStatementReport);
}

TExportResult PrintTransactions(TParsedFilePresenter& presenter)
{
    const TWriteOutcome outcome =
        RunReport(presenter.Transactions(), [](TTransactionPrinter& printer) {
            printer.Print(StatementReportTemplate, QString(), printer.GetDataset());
        });
    return {.Written = outcome.Written, .Message = outcome.Failure};
}

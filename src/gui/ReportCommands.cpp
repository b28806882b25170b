/*
 * Each command passes RunReport a lambda that writes a PDF or prints; RunReport fills a new
 * printer's dataset from the list first and turns a TReportError into a message box and false.
 */
#include "gui/ReportCommands.h"

#include "platform/SystemUtils.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"

namespace {

const QString ReportTemplate = u"REP_PARSED_TRANSACTIONS"_qs;

// The report has no title of its own: the template shows none.
template <typename TOutput>
bool RunReport(TItemListModel& transactions, TOutput output)
{
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), transactions);
    try {
        // Only the output is guarded: a TReportError thrown while AddTransactions fills the
        // dataset above would reach the caller.
        output(printer);
        return true;
    } catch (const TReportError& error) {
        ShowMessageBox(error.Text(), MB_OK | MB_ICONERROR);
        return false;
    }
}

} // namespace

bool ExportReportPdf(QWidget*, const QString& fileName, TItemListModel& transactions)
{
    return RunReport(transactions, [&](TTransactionPrinter& printer) {
        printer.PDF(fileName, ReportTemplate, QString(), printer.GetDataset());
    });
}

void PrintReport(QWidget*, TItemListModel& transactions)
{
    RunReport(transactions, [&](TTransactionPrinter& printer) {
        printer.Print(ReportTemplate, QString(), printer.GetDataset());
    });
}

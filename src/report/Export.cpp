#include "report/Export.h"

#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"

namespace {

TExportResult WriteCsv(TParsedFilePresenter& presenter, const TExportRequest& request)
{
    QString failure;
    if (SaveCSVFile(request.Set, request.FileName, presenter.List(request.Set), presenter.Columns(),
                    request.Csv, failure))
        return {.Written = true, .FileName = request.FileName};
    return {.FileName = request.FileName,
            .Message = UserText(TUserText::CannotSave) + u": "_qs + failure};
}

// The statement report: a copy of the checked transactions in a table, laid out by the
// built-in template. The report has no title of its own: the template shows none.
template <typename TOutput>
TExportResult RunReport(TParsedFilePresenter& presenter, const QString& fileName, TOutput output)
{
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), presenter.Transactions());
    try {
        output(printer);
        return {.Written = true, .FileName = fileName};
    } catch (const TReportError& error) {
        return {.FileName = fileName, .Message = error.Text()};
    }
}

} // namespace

TExportResult ExportList(TParsedFilePresenter& presenter, const TExportRequest& request)
{
    Q_ASSERT(WritesList(ExportFormatInfo(request.Format), request.Set));
    switch (request.Format) {
    case TExportFormat::Pdf:
        return RunReport(presenter, request.FileName, [&](TTransactionPrinter& printer) {
            printer.PDF(request.FileName, StatementReportTemplate, QString(), printer.GetDataset());
        });
    case TExportFormat::Csv:
        break;
    }
    return WriteCsv(presenter, request);
}

TExportResult PrintTransactions(TParsedFilePresenter& presenter)
{
    return RunReport(presenter, QString(), [](TTransactionPrinter& printer) {
        printer.Print(StatementReportTemplate, QString(), printer.GetDataset());
    });
}

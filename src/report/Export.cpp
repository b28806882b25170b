/*
 * Writes a list or a statement report in the format asked for and turns the outcome into a
 * TExportResult. ExportList picks the writer by format: file savers run through Save, which makes
 * a message of their failure text, while PDF output and printing run through RunReport, which
 * makes one of a caught TReportError. Either way the caller reads success from Written and does
 * not have to catch a TReportError raised during output.
 */
#include "report/Export.h"

#include "output/BeancountExport.h"
#include "output/JournalExport.h"
#include "output/JsonExport.h"
#include "output/OfxExport.h"
#include "output/QifExport.h"
#include "output/XlsxExport.h"
#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"

namespace {

// save(failure) writes the file and returns whether it could.
template <typename TSave>
TExportResult Save(const QString& fileName, TSave save)
{
    // The saver fills this by reference, and it is read only when the saver returns false.
    QString failure;
    if (save(failure))
        return {.Written = true, .FileName = fileName};
    return {.FileName = fileName, .Message = UserText(TUserText::CannotSave) + u": "_qs + failure};
}

TExportResult WriteOfx(const TItemListModel& list, const QString& fileName)
{
    QStringList leftOut;
    TExportResult result = Save(
        fileName, [&](QString& failure) { return SaveOfxFile(fileName, list, failure, leftOut); });
    // Accounts left out are reported only for a file that was written; after a failure the message
    // alone matters. The file still counts as written.
    if (result.Written && !leftOut.isEmpty())
        result.LeftOut = UserText(TUserText::InvestmentAccountsLeftOut).arg(leftOut.join(u", "_qs));
    return result;
}

// The formats of statements and ledgers, which take the transactions alone.
template <typename TSaveFile>
TExportResult WriteTransactions(const TItemListModel& list, const QString& fileName,
                                TSaveFile saveFile)
{
    return Save(fileName, [&](QString& failure) { return saveFile(fileName, list, failure); });
}

// The statement report: a copy of the checked transactions in a table, laid out by the
// built-in template. The report has no title of its own: the template shows none.
template <typename TOutput>
TExportResult RunReport(TParsedFilePresenter& presenter, const QString& fileName, TOutput output)
{
    // Each run gets a printer of its own, filled before output is called, so no rows carry over
    // from an earlier report.
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), presenter.Transactions());
    try {
        output(printer);
        return {.Written = true, .FileName = fileName};
    } catch (const TReportError& error) {
        // Only TReportError becomes a message; any other exception passes on to the caller.
        return {.FileName = fileName, .Message = error.Text()};
    }
}

} // namespace

TExportResult ExportList(TParsedFilePresenter& presenter, const TExportRequest& request)
{
    // The caller must have checked the pair of format and set. Apart from CSV, the cases below
    // take the transactions whatever the set says, so a wrong pair would write a different list
    // from the one asked for.
    Q_ASSERT(WritesList(ExportFormatInfo(request.Format), request.Set));
    // There is no default case, which lets the compiler warn when a new format has no branch here.
    switch (request.Format) {
    case TExportFormat::Pdf:
        // Capturing by reference is fine because RunReport calls the lambda before it returns.
        return RunReport(presenter, request.FileName, [&](TTransactionPrinter& printer) {
            printer.PDF(request.FileName, StatementReportTemplate, QString(), printer.GetDataset());
        });
    case TExportFormat::Csv:
        return Save(request.FileName, [&](QString& failure) {
            return SaveCSVFile(request.Set, request.FileName, presenter.List(request.Set),
                               presenter.Columns(), request.Csv, failure);
        });
    case TExportFormat::Xlsx:
        // The workbook takes its choice of columns from the CSV options, so those must be filled
        // in for this format too.
        return Save(request.FileName, [&](QString& failure) {
            return SaveXlsxFile(request.FileName, presenter.Transactions(), presenter.Columns(),
                                request.Csv.Columns, failure);
        });
    case TExportFormat::Json:
        return WriteTransactions(presenter.Transactions(), request.FileName, SaveJsonFile);
    case TExportFormat::Qif:
        return WriteTransactions(presenter.Transactions(), request.FileName, SaveQifFile);
    case TExportFormat::Ofx:
        return WriteOfx(presenter.Transactions(), request.FileName);
    case TExportFormat::Journal:
        return WriteTransactions(presenter.Transactions(), request.FileName, SaveJournalFile);
    case TExportFormat::Beancount:
        return WriteTransactions(presenter.Transactions(), request.FileName, SaveBeancountFile);
    }
    Q_UNREACHABLE();
    return {};
}

TExportResult PrintTransactions(TParsedFilePresenter& presenter)
{
    // Printing has no file, so a successful result carries an empty file name.
    return RunReport(presenter, QString(), [](TTransactionPrinter& printer) {
        printer.Print(StatementReportTemplate, QString(), printer.GetDataset());
    });
}

#include "output/XlsxExport.h"

#include "model/ParsedTransaction.h"
#include "output/CheckedRows.h"
#include "platform/AtomicFileWriter.h"
#include "platform/RunTempFiles.h"
#include "output/AccountOverviewText.h"
#include "presentation/ColumnSets.h"
#include "presentation/ItemListModel.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <iterator>

namespace {

// What a worksheet holds at most.
constexpr qsizetype MaxRows = 1048576;
// What a cell holds at most; longer texts are cut.
constexpr qsizetype MaxCellText = 32767;

struct TFormats
{
    lxw_format* Date;
    lxw_format* Money;
    lxw_format* Shares;
    lxw_format* Header;
};

TFormats MakeFormats(lxw_workbook* book)
{
    const auto numberFormat = [book](const char* notation) {
        lxw_format* format = workbook_add_format(book);
        format_set_num_format(format, notation);
        return format;
    };
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    return {numberFormat("yyyy-mm-dd"), numberFormat("#,##0.00"), numberFormat("#,##0.00##"),
            header};
}

void WriteText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, QStringView text,
               lxw_format* format = nullptr)
{
    const QByteArray utf8 = text.left(MaxCellText).toUtf8();
    worksheet_write_string(sheet, row, column, utf8.constData(), format);
}

// Readers refuse amounts beyond what money holds, so no value is infinite: the library would
// write "INF", which no spreadsheet reads as a number.
void WriteNumber(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double value,
                 lxw_format* format = nullptr)
{
    Q_ASSERT(std::isfinite(value));
    worksheet_write_number(sheet, row, column, value, format);
}

bool IsSharesColumn(int column)
{
    using enum TTransactionColumn;
    const auto position = TTransactionColumn(column);
    return position == Price || position == Quantity || position == Commission;
}

// Texts by their kind: a date column fits its date, a payee or memo more than a number.
double ColumnWidth(int column, QStringView header)
{
    using enum TTransactionColumn;
    double width = 14;
    switch (TColumnSets::Kind(TColumnSet::Transactions, column)) {
    case TColumnKind::Date:
        width = 11;
        break;
    case TColumnKind::Number:
        width = 7;
        break;
    case TColumnKind::Amount:
        width = 13;
        break;
    case TColumnKind::Text: {
        const auto position = TTransactionColumn(column);
        width = position == Payee || position == FileName ? 30 : position == Memo ? 40 : 14;
        break;
    }
    }
    // Room for the filter's button beside the header.
    return std::max(width, double(header.size()) + 3);
}

// A cell of a row: the number behind a date or amount that the row shows, else its text.
void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, int column,
               const TParsedTransaction& T, QStringView text, const TFormats& formats)
{
    if (text.isEmpty())
        return;
    switch (TColumnSets::Kind(TColumnSet::Transactions, column)) {
    case TColumnKind::Text:
        WriteText(sheet, row, col, text);
        return;
    case TColumnKind::Date:
        WriteNumber(sheet, row, col,
                    std::floor(TColumnSets::Value<TColumnSet::Transactions>(T, column)),
                    formats.Date);
        return;
    case TColumnKind::Amount:
        WriteNumber(sheet, row, col, TColumnSets::Value<TColumnSet::Transactions>(T, column),
                    IsSharesColumn(column) ? formats.Shares : formats.Money);
        return;
    case TColumnKind::Number:
        WriteNumber(sheet, row, col, TColumnSets::Value<TColumnSet::Transactions>(T, column));
        return;
    }
}

void WriteTransactions(lxw_worksheet* sheet, const TItemListModel& list, const TColumnSets& columns,
                       const TColumnChoice& choice, lxw_row_t rows, const TFormats& formats)
{
    const TColumnChoice written = ColumnsWritten(choice, TColumnSet::Transactions);
    TRowText cells;
    columns.Populate<TColumnSet::Transactions>(cells, nullptr);
    // A few dozen columns at most: each is written once.
    const auto count = lxw_col_t(written.size());
    for (lxw_col_t col = 0; col < count; ++col) {
        const QStringView header = cells.At(written[col]);
        worksheet_set_column(sheet, col, col, ColumnWidth(written[col], header), nullptr);
        WriteText(sheet, 0, col, header, formats.Header);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_autofilter(sheet, 0, 0, rows, lxw_col_t(count - 1));
    lxw_row_t row = 0;
    ForEachCheckedRow<TParsedTransaction>(list, [&](const TParsedTransaction& T) {
        columns.Populate<TColumnSet::Transactions>(cells, &T);
        ++row;
        for (lxw_col_t col = 0; col < count; ++col)
            WriteCell(sheet, row, col, written[col], T, cells.At(written[col]), formats);
    });
}

// The loaded accounts at a glance, as the command line's --summary prints them.
void WriteAccounts(lxw_worksheet* sheet, const std::vector<TAccountSummary>& accounts,
                   const TFormats& formats)
{
    static const double widths[] = {24, 20, 14, 10, 9, 12, 12, 16, 16, 16, 10, 10};
    const QStringList headers = AccountOverviewHeaders();
    Q_ASSERT(size_t(headers.size()) == std::size(widths));
    for (lxw_col_t column = 0; column < lxw_col_t(std::size(widths)); ++column) {
        worksheet_set_column(sheet, column, column, widths[column], nullptr);
        WriteText(sheet, 0, column, headers[column], formats.Header);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_row_t row = 0;
    const auto day = [&](lxw_col_t column, TDate date) {
        if (date != 0)
            WriteNumber(sheet, row, column, std::floor(date), formats.Date);
    };
    for (const TAccountSummary& account : accounts) {
        ++row;
        WriteText(sheet, row, 0, QFileInfo(account.FileName).fileName());
        WriteText(sheet, row, 1, account.Name);
        WriteText(sheet, row, 2, account.AccountType);
        WriteText(sheet, row, 3, account.Currency);
        WriteNumber(sheet, row, 4, account.Transactions);
        day(5, account.FirstDate);
        day(6, account.LastDate);
        WriteNumber(sheet, row, 7, account.OpeningBalance, formats.Money);
        WriteNumber(sheet, row, 8, account.ClosingBalance, formats.Money);
        if (account.HasLedgerBalance)
            WriteNumber(sheet, row, 9, account.LedgerBalance, formats.Money);
        WriteNumber(sheet, row, 10, account.Repeated);
        WriteNumber(sheet, row, 11, account.Changed);
    }
}

// The library writes to a file of its own; the finished workbook then goes to the target
// whole or not at all.
bool CopyInto(QFile& from, const QString& fileName, QString& failure)
{
    TAtomicFileWriter file(fileName);
    if (!from.open(QIODevice::ReadOnly)) {
        failure = from.errorString();
        return false;
    }
    QByteArray block;
    while (!(block = from.read(1 << 20)).isEmpty())
        file.Write(block);
    if (file.Commit())
        return true;
    failure = file.ErrorString();
    return false;
}

// The workbook, or false with the reason in failure.
bool SaveWorkbook(const TExportJob& job, QString& failure)
{
    // Every row of the list holds a transaction: the checked ones are the rows written.
    const qsizetype rows = job.List.CheckedCount();
    if (rows + 1 > MaxRows) {
        failure = u"a worksheet holds no more than %1 rows"_qs.arg(MaxRows - 1);
        return false;
    }
    // The file of a run that was killed halfway would stay in the temporary folder for good.
    RemoveTempFilesOfEndedRuns();
    QTemporaryFile workbookFile(RunTempFileTemplate());
    if (!workbookFile.open()) {
        failure = workbookFile.errorString();
        return false;
    }
    workbookFile.close();
    lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = 0};
    lxw_workbook* book =
        workbook_new_opt(QFile::encodeName(workbookFile.fileName()).constData(), &options);
    if (!book) {
        failure = u"the workbook could not be started"_qs;
        return false;
    }
    const TFormats formats = MakeFormats(book);
    WriteTransactions(workbook_add_worksheet(book, "Transactions"), job.List, job.Columns,
                      job.Table.Columns, lxw_row_t(rows), formats);
    WriteAccounts(workbook_add_worksheet(book, "Accounts"),
                  SummarizeAccounts(job.List, TSummarizedRows::Shown), formats);
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR) {
        failure = QString::fromUtf8(lxw_strerror(error));
        return false;
    }
    return CopyInto(workbookFile, job.FileName, failure);
}

} // namespace

TWriteOutcome WriteXlsxFile(const TExportJob& job)
{
    QString failure;
    return FileOutcome(SaveWorkbook(job, failure), failure);
}

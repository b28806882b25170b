/*
 * Answers questions about export formats from one constant table: by format, by file extension,
 * and by the list to be written. WritesList is the single test of whether a list suits a format,
 * and both the default format and the dialog filter are built on it. References, pointers and the
 * span that are returned point into the table, which lives as long as the program.
 */
#include "report/ExportFormats.h"

#include <QStringList>

#include <algorithm>

namespace {

// The order matters, as the first match is the default: PDF for transactions, CSV for any other
// set. It is also the order of the dialog's filter.
constexpr TExportFormatInfo Formats[] = {
    {TExportFormat::Pdf, u"PDF", u"pdf", true, true},
    {TExportFormat::Csv, u"CSV", u"csv", false, false},
    {TExportFormat::Xlsx, u"Excel workbook", u"xlsx", true, false},
    {TExportFormat::Json, u"JSON", u"json", true, false},
    {TExportFormat::Qif, u"QIF", u"qif", true, false},
    {TExportFormat::Ofx, u"OFX", u"ofx", true, false},
    {TExportFormat::Journal, u"hledger or ledger journal", u"journal", true, false},
    {TExportFormat::Beancount, u"Beancount", u"beancount", true, false},
};

} // namespace

std::span<const TExportFormatInfo> ExportFormats()
{
    return Formats;
}

const TExportFormatInfo& ExportFormatInfo(TExportFormat format)
{
    const auto info = std::find_if(std::begin(Formats), std::end(Formats),
                                   [format](const auto& f) { return f.Format == format; });
    Q_ASSERT(info != std::end(Formats));
    return *info;
}

const TExportFormatInfo* ExportFormatOfFile(const QString& fileName)
{
    const auto info = std::find_if(std::begin(Formats), std::end(Formats), [&](const auto& f) {
        // One character more than the extension, to take in the dot: "a.PDF" gives ".PDF" and
        // matches, while "mypdf" gives "ypdf" and does not.
        const QStringView tail = QStringView(fileName).right(f.Extension.size() + 1);
        return tail.startsWith(u'.') && tail.endsWith(f.Extension, Qt::CaseInsensitive);
    });
    return info == std::end(Formats) ? nullptr : info;
}

bool WritesList(const TExportFormatInfo& format, TColumnSet set)
{
    return !format.TransactionsOnly || set == TColumnSet::Transactions;
}

const TExportFormatInfo& DefaultExportFormat(TColumnSet set)
{
    const auto info = std::find_if(std::begin(Formats), std::end(Formats),
                                   [set](const auto& f) { return WritesList(f, set); });
    // Holds as long as the table has an entry not limited to transactions, which CSV is.
    Q_ASSERT(info != std::end(Formats));
    return *info;
}

QString ExportDialogFilter(TColumnSet set)
{
    QStringList filters;
    for (const TExportFormatInfo& format : Formats) {
        if (WritesList(format, set))
            filters.append(u"%1 (*.%2)"_qs.arg(format.Name, format.Extension));
    }
    // Qt's file dialogs expect two semicolons between filters.
    return filters.join(u";;"_qs);
}

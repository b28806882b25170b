/*
 * Keeps the table of output formats with their writers, and answers lookups by format, file name
 * and list from it. The text formats share WriteTextFile, which lets the format's own function
 * fill a sink and then commits it. The table can change at run time: an entry without a writer
 * must get one through RegisterExportWriter before an export calls it.
 */
#include "output/ExportFormats.h"

#include "output/BeancountExport.h"
#include "output/CsvExport.h"
#include "output/JournalExport.h"
#include "output/JsonExport.h"
#include "output/OfxExport.h"
#include "output/QifExport.h"
#include "output/TextSink.h"
#include "output/XlsxExport.h"

#include <QStringList>

#include <algorithm>

namespace {

// A text format's file: written through a sink, then committed.
template <TTextWriter WriteText>
TWriteOutcome WriteTextFile(const TExportJob& job)
{
    TTextSink file(job.FileName);
    TWriteOutcome outcome;
    WriteText(job, file, outcome);
    // The writer function returns nothing, so a failed save shows up here. The failure outcome is
    // a fresh one, without the counts gathered so far.
    if (!file.Commit())
        return FileOutcome(false, file.ErrorString());
    outcome.Written = true;
    return outcome;
}

// The order matters, as DefaultExportFormat takes the first match: PDF for transactions, but CSV
// for any other set, because only CSV has TransactionsOnly off.
TExportFormatInfo Formats[] = {
    {TExportFormat::Pdf, u"PDF", u"pdf", true, true, nullptr},
    {TExportFormat::Csv, u"CSV", u"csv", false, false, WriteTextFile<WriteCsv>},
    {TExportFormat::Xlsx, u"Excel workbook", u"xlsx", true, false, WriteXlsxFile},
    {TExportFormat::Json, u"JSON", u"json", true, false, WriteTextFile<WriteJson>},
    {TExportFormat::Qif, u"QIF", u"qif", true, false, WriteTextFile<WriteQif>},
    {TExportFormat::Ofx, u"OFX", u"ofx", true, false, WriteTextFile<WriteOfx>},
    {TExportFormat::Journal, u"hledger or ledger journal", u"journal", true, false,
     WriteTextFile<WriteJournal>},
    {TExportFormat::Beancount, u"Beancount", u"beancount", true, false,
     WriteTextFile<WriteBeancount>},
};

// A new TExportFormat value needs its entry in the table, as the lookup has no answer for a
// missing one.
TExportFormatInfo& Entry(TExportFormat format)
{
    const auto info = std::find_if(std::begin(Formats), std::end(Formats),
                                   [format](const auto& f) { return f.Format == format; });
    Q_ASSERT(info != std::end(Formats));
    return *info;
}

} // namespace

std::span<const TExportFormatInfo> ExportFormats()
{
    return Formats;
}

const TExportFormatInfo& ExportFormatInfo(TExportFormat format)
{
    return Entry(format);
}

void RegisterExportWriter(TExportFormat format, TExportWriter write)
{
    Entry(format).Write = write;
}

const TExportFormatInfo* ExportFormatOfFile(const QString& fileName)
{
    const auto info = std::find_if(std::begin(Formats), std::end(Formats), [&](const auto& f) {
        // The tail is one character longer than the extension, so it must be the dot and the whole
        // extension: "May.PDF" gives ".PDF" and matches, while a file named just "pdf" has no dot
        // and does not.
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
    Q_ASSERT(info != std::end(Formats));
    return *info;
}

// For a set other than transactions this gives the single filter "CSV (*.csv)".
QString ExportDialogFilter(TColumnSet set)
{
    QStringList filters;
    for (const TExportFormatInfo& format : Formats) {
        if (WritesList(format, set))
            filters.append(u"%1 (*.%2)"_qs.arg(format.Name, format.Extension));
    }
    return filters.join(u";;"_qs);
}

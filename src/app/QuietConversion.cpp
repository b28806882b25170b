#include "app/QuietConversion.h"

#include "app/InputPatterns.h"
#include "output/CsvExport.h"
#include "presentation/FilePresenter.h"
#include "platform/DayNumbers.h"
#include "platform/SystemUtils.h"
#include "recognize/DateHelper.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <QDate>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

void PrintError(const QString& text)
{
    std::fprintf(stderr, "ravelle: %s\n", qPrintable(text));
}

// The first run is remembered by its day number, as the window does it.
void RememberFirstRun(TStorage& settings)
{
    if (settings.ValueStored(SettingsKey::Installed))
        return;
    const QDate today = QDate::currentDate();
    TDate day = 0;
    TryEncodeDate(today.year(), today.month(), today.day(), day);
    settings.WriteString(SettingsKey::Installed, QString::number(qint64(day)));
}

void LoadFile(TParsedFilePresenter& presenter, const QString& fileName, int dateOrder)
{
    const auto report = [fileName](const QString& text) { PrintError(fileName + u": "_qs + text); };
    presenter.Init({.Status = report, .Error = report});
    try {
        presenter.ShowFile(fileName, QString(), dateOrder);
    } catch (const std::exception& error) {
        PrintError(fileName + u": "_qs + QString::fromLocal8Bit(error.what()));
    }
}

bool LastArgumentEndsWith(const QStringList& arguments, const QString& extension)
{
    return arguments.size() >= 2 && arguments.last().endsWith(extension, Qt::CaseInsensitive);
}

bool SaveReport(const QString& fileName, TItemListModel& transactions)
{
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), transactions);
    try {
        printer.PDF(fileName, u"REP_PARSED_TRANSACTIONS"_qs, QString(), printer.GetDataset());
        return true;
    } catch (const TReportError& error) {
        ShowMessageBox(error.Text(), MB_OK);
        return false;
    }
}

} // namespace

bool IsCommandLineQuiet(const QStringList& arguments)
{
    return LastArgumentEndsWith(arguments, u".csv"_qs);
}

bool IsCommandLineReport(const QStringList& arguments)
{
    return LastArgumentEndsWith(arguments, u".pdf"_qs);
}

int RunQuietConversion(const QStringList& arguments)
{
    TStorage& settings = AppStorage();
    RememberFirstRun(settings);
    const int dateOrder = ReadInputDateFormat(settings, TDateHelper::GetDateFormatIndex(QString()));

    TParsedFilePresenter& presenter = FilePresenter();
    presenter.SetKeepsRowTexts(false);
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        for (const QString& fileName : ExpandInputPattern(arguments[i]))
            LoadFile(presenter, fileName, dateOrder);
    }

    const QString& output = arguments.last();
    if (IsCommandLineReport(arguments))
        return SaveReport(output, presenter.Transactions()) ? 0 : 1;

    SetCleanForQuotes(settings.ReadBoolean(SettingsKey::CleanForQuotes, SettingsDefault::CleanForQuotes));
    TCSVOptions options;
    options.AddRToReferences = settings.ReadBoolean(SettingsKey::FixReferences, SettingsDefault::FixReferences);
    return SaveCSVFile(output, presenter.Transactions(), presenter.Columns(), options) ? 0 : 1;
}

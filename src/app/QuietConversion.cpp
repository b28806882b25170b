#include "app/QuietConversion.h"

#include "app/InputPatterns.h"
#include "app/MyApp.h"
#include "i18n/ColumnHeaderTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/StoredLanguage.h"
#include "output/CsvExport.h"
#include "platform/Clock.h"
#include "platform/SystemUtils.h"
#include "platform/UserTexts.h"
#include "presentation/FilePresenter.h"
#include "recognize/DateHelper.h"
#include "report/ReportError.h"
#include "report/TransactionPrinter.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"
#include "update/InstallReport.h"

#include <cstdio>
#include <exception>

namespace {

void PrintError(const QString& text)
{
    std::fprintf(stderr, "ravelle: %s\n", qPrintable(text));
}

void PrintError(const QString& fileName, const QString& text)
{
    PrintError(fileName + u": "_qs + text);
}

// The first run is remembered by its day number and reported, as the window does it.
void RunFirstStart(TStorage& settings)
{
    RunFirstStartStep(settings, TClock::TodayDay(), ReportInstallation);
}

// The files the patterns name, in command-line order. Patterns and names that cannot be
// used are named on standard error and counted.
struct TInputs
{
    QStringList Files;
    int Skipped = 0;
};

void ReportUnusableName(const QString& name)
{
    PrintError(name, u"the name is not valid UTF-8 and cannot be used as given"_qs);
}

bool UsableOrReported(const QString& name)
{
    if (IsUsableFileName(name))
        return true;
    ReportUnusableName(name);
    return false;
}

TInputs ExpandInputs(const QStringList& patterns)
{
    TInputs inputs;
    for (const QString& pattern : patterns) {
        if (!UsableOrReported(pattern)) {
            ++inputs.Skipped;
            continue;
        }
        const QStringList files = ExpandInputPattern(pattern);
        const QStringList unusable = UnusableMatches(pattern);
        for (const QString& file : unusable)
            ReportUnusableName(file);
        inputs.Skipped += int(unusable.size());
        if (files.isEmpty() && unusable.isEmpty()) {
            PrintError(pattern, u"no file matches this name"_qs);
            ++inputs.Skipped;
        }
        inputs.Files += files;
    }
    return inputs;
}

// The input that the output stands for (through a link or a hard link), or nothing.
QString InputThatIsOutput(const QStringList& inputs, const QString& output)
{
    for (const QString& input : inputs) {
        if (IsSameFile(input, output))
            return input;
    }
    return QString();
}

// False when the file could not be read at all; a file without transactions was read.
bool LoadFile(TParsedFilePresenter& presenter, const QString& fileName, int dateOrder)
{
    const auto report = [fileName](const QString& text) { PrintError(fileName, text); };
    // The presenter's message speaks to a window user (close the file in other programs);
    // on the command line the system's reason says more, when there is one.
    QString message;
    presenter.Init(
        {.Status = report, .Error = [&message](const QString& text) { message = text; }});
    try {
        const TLoadResult result = presenter.ShowFile(fileName, QString(), dateOrder);
        if (result.Outcome != TLoadResult::TOutcome::Unreadable)
            return true;
        report(result.ReadFailure.isEmpty() ? message
                                            : u"cannot be read: "_qs + result.ReadFailure);
        return false;
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
        return false;
    }
}

int SaveReport(TParsedFilePresenter& presenter, const QString& output)
{
    TTransactionPrinter printer;
    printer.AddTransactions(printer.GetDataset(), presenter.Transactions());
    try {
        printer.PDF(output, u"REP_PARSED_TRANSACTIONS"_qs, QString(), printer.GetDataset());
        return ExitStatus::Written;
    } catch (const TReportError& error) {
        PrintError(output, error.Text());
        return ExitStatus::NotWritten;
    }
}

int SaveOutput(TParsedFilePresenter& presenter, TStorage& settings, const QString& output)
{
    if (output.endsWith(u".pdf"_qs, Qt::CaseInsensitive))
        return SaveReport(presenter, output);
    SetCleanForQuotes(ReadSetting(settings, SettingsKey::CleanForQuotes));
    TCSVOptions options;
    options.AddRToReferences = ReadSetting(settings, SettingsKey::FixReferences);
    options.FormulaGuard = ReadSetting(settings, SettingsKey::CsvFormulaGuard);
    QString failure;
    if (SaveCSVFile(output, presenter.Transactions(), presenter.Columns(), options, &failure))
        return ExitStatus::Written;
    PrintError(output, UserText(TUserText::CannotSave) + u": "_qs + failure);
    return ExitStatus::NotWritten;
}

bool LastArgumentEndsWith(const QStringList& arguments, const QString& extension)
{
    return arguments.size() >= 2 && arguments.last().endsWith(extension, Qt::CaseInsensitive);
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
    if (settings.Unreadable())
        PrintError(settings.FileName(), u"the settings file is not understood: the defaults are "
                                        u"used and the file is left as it is"_qs);
    RunFirstStart(settings);
    // The header line is the one the window would write: its column names in the language
    // in force.
    SetTranslatorAppName(u"Ravelle"_qs);
    TranslateColumnHeaders(UseStoredLanguage(settings));
    const int dateOrder = ReadInputDateFormat(settings, TDateHelper::GetDateFormatIndex(QString()));

    const QString& output = arguments.last();
    if (!UsableOrReported(output))
        return ExitStatus::NotWritten;
    TInputs inputs = ExpandInputs(arguments.first(arguments.size() - 1));
    if (const QString input = InputThatIsOutput(inputs.Files, output); !input.isEmpty()) {
        PrintError(output,
                   u"is the same file as the input "_qs + input + u"; nothing is written"_qs);
        return ExitStatus::NotWritten;
    }

    TParsedFilePresenter& presenter = FilePresenter();
    presenter.SetReadingChoices(ReadSetting(settings, SettingsKey::QifDateWholeFile),
                                ReadSetting(settings, SettingsKey::SplitAmounts));
    int read = 0;
    for (const QString& fileName : inputs.Files) {
        if (LoadFile(presenter, fileName, dateOrder))
            ++read;
        else
            ++inputs.Skipped;
    }
    if (read == 0) {
        PrintError(output, u"no input could be read; the file is left as it was"_qs);
        return ExitStatus::NothingRead;
    }
    const int status = SaveOutput(presenter, settings, output);
    return status == ExitStatus::Written && inputs.Skipped > 0 ? ExitStatus::InputSkipped : status;
}

#include "app/QuietConversion.h"

#include "app/CommandLineOptions.h"
#include "app/InputPatterns.h"
#include "app/MyApp.h"
#include "i18n/ColumnHeaderTexts.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/StoredLanguage.h"
#include "platform/Clock.h"
#include "platform/SystemUtils.h"
#include "output/AccountOverviewText.h"
#include "output/ConversionSettings.h"
#include "output/Export.h"
#include "presentation/FilePresenter.h"
#include "presentation/LoadReportText.h"
#include "recognize/DateHelper.h"
#include "settings/Storage.h"
#include "update/InstallReport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

// What the command line says of a file that it could not load or that brought no
// transactions.
void ReportOutcome(const TLoadResult& result)
{
    using TOutcome = TLoadResult::TOutcome;
    switch (result.Outcome) {
    case TOutcome::Loaded:
        return;
    case TOutcome::NoTransactions:
        PrintError(result.FileName,
                   u"The file is loaded, but no bank or credit card transactions are found."_qs);
        return;
    case TOutcome::Unreadable:
        PrintError(result.FileName, result.Failure.isEmpty()
                                        ? u"cannot be opened"_qs
                                        : u"cannot be read: "_qs + result.Failure);
        return;
    case TOutcome::Failed:
        PrintError(result.FileName, result.Failure);
        return;
    case TOutcome::Cancelled:
    case TOutcome::Refused:
        Q_ASSERT_X(false, "ReportOutcome", "nothing cancels or runs beside a conversion's load");
        return;
    }
}

bool Loaded(const TLoadResult& result)
{
    using TOutcome = TLoadResult::TOutcome;
    return result.Outcome == TOutcome::Loaded || result.Outcome == TOutcome::NoTransactions;
}

// The rows of a file that repeat those of earlier inputs are named, whether or not they are
// written.
void ReportRepeats(const TLoadResult& result, bool skipped)
{
    if (result.Repeated == 0)
        return;
    PrintError(result.FileName,
               u"%1 of its transactions repeat those of earlier inputs%2"_qs.arg(result.Repeated)
                   .arg(skipped ? u"; they are left out"_qs : QString()));
}

// The rows of a file that change transactions of earlier inputs (same ID, another day or
// amount) are always written: the bank corrected them. The first few are named with what
// the earlier input has, so that the user can look at them.
void ReportChanges(const TLoadResult& result)
{
    constexpr size_t Named = 10;
    if (result.Changed.empty())
        return;
    PrintError(result.FileName,
               u"%1 of its transactions change those of earlier inputs (same transaction ID, "
               u"another day or amount); they are kept"_qs.arg(result.Changed.size()));
    const size_t named = std::min(result.Changed.size(), Named);
    for (size_t i = 0; i < named; ++i) {
        const TParsedTransaction* T = result.Changed[i];
        PrintError(result.FileName, T->Reference() + u": "_qs + FilePresenter().RepeatNote(T));
    }
    if (result.Changed.size() > named)
        PrintError(result.FileName,
                   u"and %1 more changed transactions"_qs.arg(result.Changed.size() - named));
}

// Every file on top of the previous ones, each named with what its load has to say; returns
// how many could be read.
int LoadInputs(const QStringList& files, const TConversionSettings& settings)
{
    TLoadRequest request = settings.LoadRequest();
    request.AfterFile = [&settings](const TLoadResult& result) {
        ReportOutcome(result);
        if (const QString guessed = LoadReportText(result.Report); !guessed.isEmpty())
            PrintError(result.FileName, guessed);
        ReportRepeats(result, settings.SkipRepeats);
        ReportChanges(result);
    };
    const std::vector<TLoadResult> results = FilePresenter().LoadFiles(files, request);
    return int(std::count_if(results.begin(), results.end(), Loaded));
}

// The window's conversion: its formats, table options and columns from the settings, the
// columns named on the command line in place of the window's.
int SaveOutput(const TExportFormatInfo& format, const TConversionSettings& conversion,
               const QString& output, const TConversionOptions& options)
{
    TTableOptions table = conversion.Table;
    if (!options.Columns.empty())
        table.Columns = options.Columns;
    const TExportResult result = ExportList(FilePresenter(), {.Set = TColumnSet::Transactions,
                                                              .Format = format.Format,
                                                              .FileName = output,
                                                              .Table = table});
    if (result.Written && !result.Note.isEmpty())
        PrintError(output, result.Note);
    if (result.Written && !result.LeftOut.isEmpty()) {
        PrintError(output, result.LeftOut);
        return ExitStatus::InputSkipped;
    }
    if (result.Written)
        return ExitStatus::Written;
    PrintError(output, result.Message);
    return ExitStatus::NotWritten;
}

// The table of the accounts read, whatever became of the output. Standard output holds the
// table alone, so that it can go straight into a file; a table that did not arrive whole
// (a full disk) is a failure like an output that could not be written.
bool PrintSummary()
{
    const QByteArray table = AccountOverviewText(SummarizeAccounts(FilePresenter().Transactions(),
                                                                   TSummarizedRows::Shown))
                                 .toUtf8();
    if (std::fwrite(table.constData(), 1, size_t(table.size()), stdout) == size_t(table.size())
        && std::fflush(stdout) == 0)
        return true;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    PrintError(u"standard output"_qs,
               u"the table of the accounts could not be written: "_qs + reason);
    return false;
}

} // namespace

int RunQuietConversion(const TCommandLine& line)
{
    Q_ASSERT(line.Error.isEmpty());
    const TConversionTarget& target = line.Target;
    Q_ASSERT(target.Format);
    TConversionOptions options = line.Options;
    TStorage& storage = AppStorage();
    if (storage.Unreadable())
        PrintError(storage.FileName(),
                   u"the settings file is not understood (or larger than 4 MiB): the defaults "
                   u"are used and the file is left as it is"_qs);
    RunFirstStart(storage);
    TConversionSettings settings;
    settings.Read(storage, TDateHelper::GetDateFormatIndex());
    settings.SkipRepeats = options.SkipRepeats;
    // The header line is the one the window would write: its column names in the language
    // in force.
    SetTranslatorAppName(u"Ravelle"_qs);
    TranslateColumnHeaders(UseStoredLanguage(storage));
    if (const QString error = ResolveColumns(options); !error.isEmpty()) {
        std::fprintf(stderr, "ravelle: %s\nTry 'ravelle --help' for more information.\n",
                     qPrintable(error));
        return ExitStatus::Usage;
    }
    ApplyDisplayFormats(FilePresenter().Columns(), settings.Formats);
    const QString& output = target.Output;
    if (!UsableOrReported(output))
        return ExitStatus::NotWritten;
    TInputs inputs = ExpandInputs(target.Inputs);
    if (const QString input = InputThatIsOutput(inputs.Files, output); !input.isEmpty()) {
        PrintError(output,
                   u"is the same file as the input "_qs + input + u"; nothing is written"_qs);
        return ExitStatus::NotWritten;
    }

    const int read = LoadInputs(inputs.Files, settings);
    inputs.Skipped += int(inputs.Files.size()) - read;
    if (read == 0) {
        PrintError(output, u"no input could be read; the file is left as it was"_qs);
        return ExitStatus::NothingRead;
    }
    if (!options.Days.IsOpen())
        FilePresenter().ShowOnlyDays(options.Days);
    const int status = SaveOutput(*target.Format, settings, output, options);
    if (options.Summary && !PrintSummary())
        return ExitStatus::NotWritten;
    return status == ExitStatus::Written && inputs.Skipped > 0 ? ExitStatus::InputSkipped : status;
}

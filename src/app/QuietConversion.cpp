#include "app/QuietConversion.h"

#include "app/InputPatterns.h"
#include "output/CsvExport.h"
#include "platform/DayNumbers.h"
#include "platform/SystemUtils.h"
#include "presentation/FilePresenter.h"
#include "recognize/DateHelper.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <QDate>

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
    bool read = true;
    const auto report = [fileName](const QString& text) { PrintError(fileName, text); };
    presenter.Init({.Status = report, .Error = [&read, &presenter, report](const QString& text) {
                        const QString& reason = presenter.LastReadFailure();
                        report(reason.isEmpty() ? text : text + u": "_qs + reason);
                        read = false;
                    }});
    try {
        presenter.ShowFile(fileName, QString(), dateOrder);
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
        read = false;
    }
    return read;
}

int SaveOutput(TParsedFilePresenter& presenter, TStorage& settings, const QString& output)
{
    SetCleanForQuotes(settings.ReadBoolean(SettingsKey::CleanForQuotes, SettingsDefault::CleanForQuotes));
    TCSVOptions options;
    options.AddRToReferences = settings.ReadBoolean(SettingsKey::FixReferences, SettingsDefault::FixReferences);
    options.FormulaGuard = settings.ReadBoolean(SettingsKey::CsvFormulaGuard, SettingsDefault::CsvFormulaGuard);
    QString failure;
    if (SaveCSVFile(output, presenter.Transactions(), presenter.Columns(), options, &failure))
        return ExitStatus::Written;
    PrintError(output, u"Cannot save to this file: "_qs + failure);
    return ExitStatus::NotWritten;
}

} // namespace

bool IsCommandLineQuiet(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.last().endsWith(u".csv"_qs, Qt::CaseInsensitive);
}

int RunQuietConversion(const QStringList& arguments)
{
    TStorage& settings = AppStorage();
    if (settings.Unreadable())
        PrintError(settings.FileName(), u"the settings file is not understood: the defaults are used and the file is left as it is"_qs);
    RememberFirstRun(settings);
    const int dateOrder = ReadInputDateFormat(settings, TDateHelper::GetDateFormatIndex(QString()));

    const QString& output = arguments.last();
    if (!UsableOrReported(output))
        return ExitStatus::NotWritten;
    TInputs inputs = ExpandInputs(arguments.first(arguments.size() - 1));
    if (const QString input = InputThatIsOutput(inputs.Files, output); !input.isEmpty()) {
        PrintError(output, u"is the same file as the input "_qs + input + u"; nothing is written"_qs);
        return ExitStatus::NotWritten;
    }

    TParsedFilePresenter& presenter = FilePresenter();
    presenter.SetKeepsRowTexts(false);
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

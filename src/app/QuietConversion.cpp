#include "app/QuietConversion.h"

#include "app/InputPatterns.h"
#include "output/CsvExport.h"
#include "presentation/FilePresenter.h"
#include "recognize/DateHelper.h"
#include "platform/Clock.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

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
    settings.WriteString(SettingsKey::Installed, QString::number(qint64(TClock::TodayDay())));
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

} // namespace

bool IsCommandLineQuiet(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.last().endsWith(u".csv"_qs, Qt::CaseInsensitive);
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

    SetCleanForQuotes(settings.ReadBoolean(SettingsKey::CleanForQuotes, SettingsDefault::CleanForQuotes));
    TCSVOptions options;
    options.AddRToReferences = settings.ReadBoolean(SettingsKey::FixReferences, SettingsDefault::FixReferences);
    const QString& output = arguments.last();
    return SaveCSVFile(output, presenter.Transactions(), presenter.Columns(), options) ? 0 : 1;
}

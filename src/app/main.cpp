#include "app/CommandLineHelp.h"
#include "app/MyApp.h"
#include "app/QuietConversion.h"
#include "app/SetupMode.h"
#include "settings/Storage.h"
#include "update/SelfUpdater.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QStringList CommandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The report is drawn with QtGui, which needs a platform; the offscreen one needs no
// display, so the PDF conversion runs on servers and in terminals alike.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, const QStringList& arguments)
{
    if (IsCommandLineReport(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = CommandLineArguments(argc, argv);
    const std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv, arguments);
    QCoreApplication::setApplicationName(u"Ravelle"_qs);
    GetMyApp();

    // A new version, started with "setup" and the installed program's path, copies
    // itself over that program and starts it.
    if (IsSetupCommandLine(arguments)
        && TSelfUpdater::CopyMe(QCoreApplication::applicationFilePath(), arguments[1])
        && TSelfUpdater::StartMe(arguments[1]))
        return 0;

    if (arguments == QStringList{u"--help"_qs} || arguments == QStringList{u"-h"_qs}) {
        std::fputs(qPrintable(HelpText()), stdout);
        return 0;
    }
    if (arguments == QStringList{u"--version"_qs}) {
        std::fputs(qPrintable(VersionText(GetMyApp().Version())), stdout);
        return 0;
    }
    if (IsCommandLineQuiet(arguments) || IsCommandLineReport(arguments)) {
        InitSettingsFiles(u"Ravelle"_qs);
        const int status = RunQuietConversion(arguments);
        // Everything is on disk (the output file and every settings write are committed when
        // written); freeing a million loaded rows one by one would only delay the exit.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    std::fputs(qPrintable(HelpText()), stderr);
    return ExitStatus::Usage;
}

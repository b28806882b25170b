#include "app/CommandLineHelp.h"
#include "app/MyApp.h"
#include "app/QuietConversion.h"
#include "app/SetupMode.h"
#include "settings/Storage.h"
#include "update/SelfUpdater.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"Ravelle"_qs);
    GetMyApp();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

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
    if (IsCommandLineQuiet(arguments)) {
        InitSettingsFiles(u"Ravelle"_qs);
        const int status = RunQuietConversion(arguments);
        // Everything is on disk (the CSV file and every settings write are committed when
        // written); freeing a million loaded rows one by one would only delay the exit.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    std::fputs(qPrintable(HelpText()), stderr);
    return ExitStatus::Usage;
}

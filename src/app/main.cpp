#include "app/MyApp.h"
#include "app/QuietConversion.h"
#include "app/SetupMode.h"
#include "settings/Storage.h"
#include "update/SelfUpdater.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const Usage =
    "usage: ravelle INPUT... OUTPUT.csv\n"
    "       ravelle setup INSTALLED-PROGRAM\n"
    "\n"
    "Converts bank, credit-card and brokerage statements (OFX, QFX, QBO, OFC, ASO, QIF)\n"
    "into one CSV file. INPUT is a file name whose last part may hold the wildcards * and ?\n"
    "(quote it so that the shell leaves it alone). Settings are read from\n"
    "~/.config/Tamberlin/Ravelle.ini.\n"
    "\n"
    "Exit status: 0 the CSV file was written; 1 it could not be written (or it is one of\n"
    "the inputs); 2 the command line is not a conversion; 3 the CSV file was written but\n"
    "some input was skipped (a name that matches no file, a file that cannot be read);\n"
    "4 no input could be read, and the CSV file was left as it was.\n";

} // namespace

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
        std::fputs(Usage, stdout);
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
    std::fputs(Usage, stderr);
    return ExitStatus::Usage;
}

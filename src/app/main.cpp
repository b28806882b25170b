#include "app/InputPatterns.h"
#include "app/MyApp.h"
#include "app/QuietConversion.h"
#include "gui/MainWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/WidgetMessageBox.h"
#include "platform/SystemUtils.h"
#include "presentation/FilePresenter.h"
#include "settings/Storage.h"
#include "update/SelfUpdater.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const char* const Usage =
    "usage: ravelle [FILE...]\n"
    "       ravelle INPUT... OUTPUT.csv\n"
    "       ravelle setup INSTALLED-PROGRAM\n"
    "       ravelle --version\n"
    "\n"
    "Without an output file, opens the window with the statement files loaded (with none,\n"
    "the window asks for them). With an output file ending in .csv, converts bank,\n"
    "credit-card and brokerage statements (OFX, QFX, QBO, OFC, ASO, QIF) into one CSV file\n"
    "without a window. INPUT and FILE are file names whose last part may hold the wildcards\n"
    "* and ? (quote them so that the shell leaves them alone). Settings are read from\n"
    "~/.config/Tamberlin/Ravelle.ini.\n";

QStringList Arguments()
{
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return arguments;
}

// Setup mode, help, the version and the quiet conversion need no display. Returns the exit
// status, or nothing when the window is to open.
std::optional<int> RunWithoutWindow(int& argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"Ravelle"_qs);
    GetMyApp();
    const QStringList arguments = Arguments();

    // A new version, started with "setup" and the installed program's path, copies
    // itself over that program and starts it.
    if (arguments.size() == 2 && arguments[0] == u"setup"
        && TSelfUpdater::CopyMe(QCoreApplication::applicationFilePath(), arguments[1])
        && TSelfUpdater::StartMe(arguments[1]))
        return 0;

    if (arguments == QStringList{u"--help"_qs} || arguments == QStringList{u"-h"_qs}) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments == QStringList{u"--version"_qs}) {
        std::printf("Ravelle %s\n", qPrintable(GetMyApp().Version()));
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
    return std::nullopt;
}

TProductInfo Product()
{
    const TMyApp::TServers servers = TMyApp::BuildServers();
    return {.Version = GetMyApp().Version(),
            .HomePage = servers.WebSite + u"/ravelle"_qs,
            .HelpPage = servers.WebSite + u"/ravelle/help"_qs,
            .MakerPage = servers.WebSite,
            .SiblingPage = servers.WebSite + u"/sorrelby"_qs};
}

int RunWindow(int& argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Ravelle"_qs);
    QApplication::setWindowIcon(ProgramIcon());
    InstallWidgetMessageBox();
    InitSettingsFiles(u"Ravelle"_qs);
    QStringList files;
    for (const QString& pattern : Arguments())
        files += ExpandInputPattern(pattern);
    const TProductInfo product = Product();
    TfmMain window(FilePresenter(), AppStorage(), product, TWindowServices::Desktop(product),
                   {}, files);
    window.show();
    const int status = application.exec();
    // The settings are on disk; freeing every loaded row one by one would only delay the exit.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = RunWithoutWindow(argc, argv))
        return *status;
    return RunWindow(argc, argv);
}

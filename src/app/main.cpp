#include "app/CommandLineHelp.h"
#include "app/InputPatterns.h"
#include "app/MyApp.h"
#include "app/QuietConversion.h"
#include "app/SetupMode.h"
#include "gui/MainWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/WidgetMessageBox.h"
#include "presentation/FilePresenter.h"
#include "settings/Storage.h"
#include "update/SelfUpdater.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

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

// Setup mode, help, the version and the conversions need no display. Returns the exit
// status, or nothing when the window is to open.
std::optional<int> RunWithoutWindow(int& argc, char** argv, const QStringList& arguments)
{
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

// Qt would abort without a display to show the window on; a user on a text console is
// better served by a sentence.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Every other command line opens the window with the files its patterns name.
int RunWindow(int& argc, char** argv, const QStringList& arguments)
{
    if (!HasDisplay()) {
        std::fputs("ravelle: there is no display to open the window on; to convert without a "
                   "window, name an output file ending in .csv (see ravelle --help)\n",
                   stderr);
        return ExitStatus::NoDisplay;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Ravelle"_qs);
    QApplication::setWindowIcon(ProgramIcon());
    // Ties the window to the installed desktop entry, whose icon and name the desktop shows.
    QApplication::setDesktopFileName(QStringLiteral(RAVELLE_APP_ID));
    InstallWidgetMessageBox();
    InitSettingsFiles(u"Ravelle"_qs);
    QStringList files;
    for (const QString& pattern : arguments)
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
    const QStringList arguments = CommandLineArguments(argc, argv);
    // The desktop starts "ravelle -- FILE...": files dropped on the program's icon open in
    // the window, and a .csv or .pdf file among them, which would otherwise end the command
    // line, is never overwritten by a conversion.
    if (!arguments.isEmpty() && arguments.front() == u"--")
        return RunWindow(argc, argv, arguments.mid(1));
    if (const std::optional<int> status = RunWithoutWindow(argc, argv, arguments))
        return *status;
    return RunWindow(argc, argv, arguments);
}

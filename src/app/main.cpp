#include "app/CommandLineHelp.h"
#include "app/CommandLineOptions.h"
#include "app/InputPatterns.h"
#include "app/MyApp.h"
#include "app/QuietConversion.h"
#include "app/StartMode.h"
#include "gui/MainWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/ReportPreviewDialog.h"
#include "gui/UpdateCheck.h"
#include "gui/WidgetMessageBox.h"
#include "platform/AddressSanitizer.h"
#include "platform/SystemUtils.h"
#include "presentation/FilePresenter.h"
#include "report/ReportOutput.h"
#include "settings/Storage.h"
#include "update/SelfUpdater.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#if RAVELLE_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const QString ProductName = u"Ravelle"_qs;

// Ends the process without freeing what it holds, once everything is on disk: freeing a
// million loaded rows one by one would only delay the exit. A sanitizer build looks for
// leaks first, as it would at a normal exit; what is still held is reachable and no leak.
[[noreturn]] void ExitAtOnce(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
#if RAVELLE_ADDRESS_SANITIZER
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

// The arguments after the program's own path, decoded as QCoreApplication::arguments()
// decodes them, but before any application object exists.
QStringList CommandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// What every mode with an application object shares.
void NameTheProcess()
{
    QCoreApplication::setApplicationName(ProductName);
    SetMessageBoxCaption(ProductName);
}

// A new version, started with "setup" and the installed program's path, copies itself
// over that program and starts it. True when both worked.
bool FinishSelfUpdate(int argc, char** argv, const QString& installedProgram)
{
    QCoreApplication application(argc, argv);
    NameTheProcess();
    return TSelfUpdater::CopyMe(QCoreApplication::applicationFilePath(), installedProgram)
           && TSelfUpdater::StartMe(installedProgram);
}

// The version text reads "origin.txt" beside the program, which needs the application.
void PrintVersion(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    NameTheProcess();
    std::fputs(qPrintable(VersionText(GetMyApp().Version())), stdout);
}

// The report is drawn with QtGui, which needs a platform; the offscreen one needs no
// display, so the PDF conversion runs on servers and in terminals alike.
std::unique_ptr<QCoreApplication> MakeConversionApplication(int& argc, char** argv,
                                                            const TExportFormatInfo& format)
{
    if (format.NeedsGui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The start of Qt's platform looks for a sandbox's files in the runtime folder. Without
// XDG_RUNTIME_DIR (a cron job, su, a container) Qt warns and makes "runtime-<user>" in the
// temporary folder, which would outlive the conversion: a private folder of its own stands
// in, for as long as the conversion runs. Null when none is needed.
std::unique_ptr<QTemporaryDir> PrivateRuntimeFolder(const TExportFormatInfo& format)
{
    if (!format.NeedsGui || qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ravelle-XXXXXX"_qs);
    if (folder->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

// The conversion names every problem itself, each naming its file; what Qt has to say to
// developers is no concern of a user who asked for a file.
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void ConvertQuietly(int argc, char** argv, const TCommandLine& line)
{
    qInstallMessageHandler(DropQtMessage);
    const TExportFormatInfo& format = *line.Target.Format;
    std::unique_ptr<QTemporaryDir> runtimeFolder = PrivateRuntimeFolder(format);
    const std::unique_ptr<QCoreApplication> application =
        MakeConversionApplication(argc, argv, format);
    NameTheProcess();
    InitSettingsFiles(ProductName);
    const int status = RunQuietConversion(line);
    runtimeFolder.reset();
    // The output file and every settings write are committed when written.
    ExitAtOnce(status);
}

TProductInfo Product()
{
    const TMyApp::TServers servers = TMyApp::BuildServers();
    return {.Version = GetMyApp().Version(),
            .HomePage = servers.WebSite + u"/ravelle"_qs,
            .HelpPage = servers.WebSite + u"/ravelle/help"_qs,
            .MakerPage = servers.WebSite};
}

// The window's commands that talk to the maker's servers.
TMainCommands ServerCommands()
{
    TMainCommands commands;
    commands.CheckForUpdates = [](QWidget* parent) {
        const TMyApp& app = GetMyApp();
        RunUpdateCheck(parent, {app.Version(), app.VersionURL(), app.DownloadURL(),
                                app.SetupFileName(), app.DownloadWebURL()});
    };
    commands.SendInstallReport = ReportInstallation;
    return commands;
}

// Qt would abort without a display to show the window on; a user on a text console is
// better served by a sentence.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Every other command line opens the window with the files its patterns name.
int RunWindow(int& argc, char** argv, const QStringList& arguments)
{
    if (!HasDisplay()) {
        std::fputs("ravelle: there is no display to open the window on; to convert without a "
                   "window, name the output with -o FILE (see ravelle --help)\n",
                   stderr);
        return ExitStatus::NoDisplay;
    }
    QApplication application(argc, argv);
    NameTheProcess();
    QApplication::setWindowIcon(ProgramIcon());
    // Ties the window to the installed desktop entry, whose icon and name the desktop shows.
    QApplication::setDesktopFileName(QStringLiteral(RAVELLE_APP_ID));
    InstallWidgetMessageBox();
    InstallWidgetReportPreview();
    InitSettingsFiles(ProductName);
    QStringList files;
    for (const QString& pattern : arguments)
        files += ExpandInputPattern(pattern);
    const TProductInfo product = Product();
    TfmMain window(FilePresenter(), AppStorage(), product, TWindowServices::Desktop(product),
                   ServerCommands(), files);
    window.show();
    // The settings are on disk when the event loop ends.
    ExitAtOnce(application.exec());
}

} // namespace

int main(int argc, char** argv)
{
    RegisterStatementReport();
    const TCommandLine line = ParseCommandLine(CommandLineArguments(argc, argv));
    TStartMode mode = PickStartMode(line);
    if (mode == TStartMode::Setup) {
        if (FinishSelfUpdate(argc, argv, line.Given[1]))
            return 0;
        mode = PickStartMode(line, true);
    }
    switch (mode) {
    case TStartMode::Help:
        std::fputs(qPrintable(HelpText()), stdout);
        return 0;
    case TStartMode::Version:
        PrintVersion(argc, argv);
        return 0;
    case TStartMode::Convert:
        ConvertQuietly(argc, argv, line);
    case TStartMode::Usage:
        std::fprintf(stderr, "ravelle: %s\nTry 'ravelle --help' for more information.\n",
                     qPrintable(UsageError(line)));
        return ExitStatus::Usage;
    case TStartMode::Setup:
    case TStartMode::Window:
        break;
    }
    return RunWindow(argc, argv, line.Arguments);
}

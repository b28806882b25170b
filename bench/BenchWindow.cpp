/*
 * Builds a shown main window whose services are stubs that return at once, so that a benchmark can
 * drive it with nobody present.
 */
#include "BenchWindow.h"

#include "gui/MainWindow.h"

#include <QCoreApplication>

std::unique_ptr<TfmMain> OffscreenMainWindow(TParsedFilePresenter& presenter, TStorage& settings)
{
    // The file services return an empty list and an empty string without opening a dialog, and the
    // tick count stays at 0.
    TWindowServices services{
        .OpenFiles = [](QWidget*, const TFileDialogRequest&) { return QStringList(); },
        .SaveFile = [](QWidget*, const TFileDialogRequest&) { return QString(); },
        .About = [](QWidget*) {},
        .EditTranslation = [](QWidget*, const QString& language) { return language; },
        .Open = [](const QString&) { return true; },
        .Beep = [] {},
        .Ticks = [] { return quint32(0); }};
    auto window = std::make_unique<TfmMain>(presenter, settings, TProductInfo{}, services,
                                            TMainCommands{}, QStringList{});
    window->resize(1024, 768);
    window->show();
    // Handles the events already queued by resize and show before the caller gets the window.
    QCoreApplication::processEvents();
    return window;
}

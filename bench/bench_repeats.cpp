// bench_repeats FILE OTHER_FILE: what recognising repeats costs. A statement is loaded alone,
// then loaded again on top of itself (every row repeats) and, on another run, the other
// statement (with IDs of its own: no row repeats) on top of it; through the presenter, and
// through the main window on the offscreen platform. Each part runs in a child process of
// its own, so that each starts from an empty heap and its peak memory is its own.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "gui/MainWindow.h"
#include "presentation/FilePresenter.h"
#include "settings/Storage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchSupport::Fail;
using BenchSupport::InChild;
using BenchSupport::TStopwatch;

struct TRun
{
    double FirstSeconds = 0;
    double SecondSeconds = 0;
    double Repeated = 0;
    double PeakMiB = 0;
};

TRun ThroughPresenter(const QString& first, const QString& second)
{
    auto* presenter = new TParsedFilePresenter;
    presenter->Init({.Error = [](const QString& text) { Fail(qPrintable(text)); }});
    TRun run;
    TStopwatch watch;
    presenter->ShowFile(first, {.SkipRepeats = true});
    run.FirstSeconds = watch.WallSeconds();
    if (!second.isEmpty()) {
        watch.Restart();
        run.Repeated = presenter->ShowFile(second, {.SkipRepeats = true}).Repeated;
        run.SecondSeconds = watch.WallSeconds();
    }
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    return run;
}

double LoadTyped(TfmMain& window, const QString& fileName)
{
    window.findChild<QLineEdit*>(u"edFileName"_qs)->setText(fileName);
    TStopwatch watch;
    window.LoadTypedFile();
    return watch.WallSeconds();
}

TRun ThroughWindow(int argc, char** argv, const QString& first, const QString& second)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    TStorage settings;
    settings.AssignFile(folder.filePath(u"Ravelle.ini"_qs));
    auto* presenter = new TParsedFilePresenter;
    const std::unique_ptr<TfmMain> window = OffscreenMainWindow(*presenter, settings);
    TRun run;
    run.FirstSeconds = LoadTyped(*window, first);
    if (!second.isEmpty()) {
        run.SecondSeconds = LoadTyped(*window, second);
        // The repeats arrive unchecked.
        run.Repeated = presenter->Transactions().Count() - presenter->Transactions().CheckedCount();
    }
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    return run;
}

void Print(const char* what, const TRun& run)
{
    std::printf("%-22s first_s=%.2f second_s=%.2f second/first=%.2f repeated=%.0f peak_mib=%.0f\n",
                what, run.FirstSeconds, run.SecondSeconds,
                run.FirstSeconds > 0 ? run.SecondSeconds / run.FirstSeconds : 0.0, run.Repeated,
                run.PeakMiB);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_repeats FILE OTHER_FILE\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString other = QString::fromLocal8Bit(argv[2]);
    Print("presenter alone", InChild<TRun>([&] { return ThroughPresenter(file, {}); }));
    Print("presenter same again", InChild<TRun>([&] { return ThroughPresenter(file, file); }));
    Print("presenter other", InChild<TRun>([&] { return ThroughPresenter(file, other); }));
    Print("window alone", InChild<TRun>([&] { return ThroughWindow(argc, argv, file, {}); }));
    Print("window same again",
          InChild<TRun>([&] { return ThroughWindow(argc, argv, file, file); }));
    Print("window other", InChild<TRun>([&] { return ThroughWindow(argc, argv, file, other); }));
    return 0;
}

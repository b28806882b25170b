// bench_window FILE: what the window adds to loading a statement. The presenter's ShowFile
// alone is timed against a load through the main window on the offscreen platform (table and
// Source page filled and painted), then the window's table is sorted by Payee and by Amount
// through header clicks and scrolled page by page. Each part runs in a child process of its
// own, so that each starts from an empty heap and its peak memory is its own.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "gui/ListView.h"
#include "gui/MainWindow.h"
#include "presentation/FilePresenter.h"
#include "settings/Storage.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchSupport::Fail;
using BenchSupport::InChild;
using BenchSupport::TStopwatch;

constexpr int ScrolledPages = 200;

struct TPresenterRun
{
    double Seconds = 0;
    double CpuSeconds = 0;
    double PeakMiB = 0;
    double Rows = 0;
};

struct TWindowRun
{
    double LoadSeconds = 0;
    double LoadCpuSeconds = 0;
    double SortPayeeSeconds = 0;
    double SortAmountSeconds = 0;
    double PageMilliseconds = 0;
    double PeakMiB = 0;
};

TPresenterRun ShowFileAlone(const QString& fileName)
{
    auto* presenter = new TParsedFilePresenter;
    TStopwatch watch;
    BenchSupport::ShowFileOrFail(*presenter, fileName);
    return {watch.WallSeconds(), watch.CpuSeconds(), BenchSupport::PeakMemoryMiB(),
            double(presenter->Transactions().Count())};
}

// The clicked column is sorted and the rows in sight painted again.
double ClickHeader(TListView& view, int column)
{
    TStopwatch watch;
    emit view.horizontalHeader()->sectionClicked(column);
    view.viewport()->repaint();
    return watch.WallSeconds();
}

TWindowRun LoadThroughWindow(int argc, char** argv, const QString& fileName)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    TStorage settings;
    settings.AssignFile(folder.filePath(u"Ravelle.ini"_qs));
    auto* presenter = new TParsedFilePresenter;
    const std::unique_ptr<TfmMain> window = OffscreenMainWindow(*presenter, settings);
    auto* view = window->findChild<TListView*>(u"lvImport"_qs);

    TWindowRun run;
    window->findChild<QLineEdit*>(u"edFileName"_qs)->setText(fileName);
    TStopwatch watch;
    window->LoadTypedFile();
    view->viewport()->repaint();
    run.LoadSeconds = watch.WallSeconds();
    run.LoadCpuSeconds = watch.CpuSeconds();

    run.SortPayeeSeconds = ClickHeader(*view, TColumnSets::Position(TTransactionColumn::Payee));
    run.SortAmountSeconds = ClickHeader(*view, TColumnSets::Position(TTransactionColumn::Amount));

    watch.Restart();
    for (int page = 0; page < ScrolledPages; ++page) {
        view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        view->viewport()->repaint();
    }
    run.PageMilliseconds = watch.WallSeconds() * 1000 / ScrolledPages;
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_window FILE\n");
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const TPresenterRun alone = InChild<TPresenterRun>([&] { return ShowFileAlone(fileName); });
    const TWindowRun window =
        InChild<TWindowRun>([&] { return LoadThroughWindow(argc, argv, fileName); });
    std::printf("rows=%.0f showfile_s=%.2f showfile_cpu_s=%.2f showfile_peak_mib=%.0f "
                "window_load_s=%.2f window_load_cpu_s=%.2f cpu_ratio=%.2f sort_payee_s=%.3f "
                "sort_amount_s=%.3f page_ms=%.2f window_peak_mib=%.0f\n",
                alone.Rows, alone.Seconds, alone.CpuSeconds, alone.PeakMiB, window.LoadSeconds,
                window.LoadCpuSeconds, window.LoadCpuSeconds / alone.CpuSeconds,
                window.SortPayeeSeconds, window.SortAmountSeconds, window.PageMilliseconds,
                window.PeakMiB);
    return 0;
}

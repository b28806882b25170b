// bench_repeats FILE OTHER_FILE: what recognising repeats costs. A statement is loaded alone,
// then loaded again on top of itself (every row repeats) and, on another run, the other
// statement (whose rows repeat none of the first's) on top of it; then a load is forgotten,
// which decides the rows of the other again. Through the presenter (repeats left unchecked;
// the first load is forgotten) and through the main window on the offscreen platform, with
// the choice to leave repeats out on and off (Undo forgets the second load). Each part runs
// in a child process of its own, so that each starts from an empty heap and its peak memory
// is its own. Times are processor seconds, which other work on a shared machine inflates
// less than wall seconds.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "gui/MainWindow.h"
#include "presentation/FilePresenter.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

using BenchSupport::Fail;
using BenchSupport::InChild;
using BenchSupport::TStopwatch;

struct TRun
{
    double FirstSeconds = 0;
    double SecondSeconds = 0;
    double ForgetSeconds = 0;
    double Repeated = 0;
    double PeakMiB = 0;
};

TRun ThroughPresenter(const QString& first, const QString& second)
{
    auto* presenter = new TParsedFilePresenter;
    TRun run;
    TStopwatch watch;
    BenchSupport::ShowFileOrFail(*presenter, first, {.SkipRepeats = true});
    run.FirstSeconds = watch.CpuSeconds();
    if (!second.isEmpty()) {
        watch.Restart();
        run.Repeated =
            BenchSupport::ShowFileOrFail(*presenter, second, {.SkipRepeats = true}).Repeated;
        run.SecondSeconds = watch.CpuSeconds();
        watch.Restart();
        presenter->RemoveFromLists(presenter->Loads().front().Load);
        run.ForgetSeconds = watch.CpuSeconds();
    }
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    return run;
}

double RepeatedRows(const TItemListModel& list)
{
    int repeated = 0;
    for (int row = 0; row < list.Count(); ++row)
        repeated += list.Item(row).Repeat() != TRepeatRule::None ? 1 : 0;
    return repeated;
}

double LoadTyped(TfmMain& window, const QString& fileName)
{
    window.findChild<QLineEdit*>(u"edFileName"_qs)->setText(fileName);
    TStopwatch watch;
    window.LoadTypedFile();
    return watch.CpuSeconds();
}

TRun ThroughWindow(int argc, char** argv, const QString& first, const QString& second,
                   bool skipRepeats)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    TStorage settings;
    settings.AssignFile(folder.filePath(u"Ravelle.ini"_qs));
    WriteSetting(settings, SettingsKey::SkipDuplicates, skipRepeats);
    auto* presenter = new TParsedFilePresenter;
    const std::unique_ptr<TfmMain> window = OffscreenMainWindow(*presenter, settings);
    TRun run;
    run.FirstSeconds = LoadTyped(*window, first);
    if (!second.isEmpty()) {
        run.SecondSeconds = LoadTyped(*window, second);
        run.Repeated = RepeatedRows(presenter->Transactions());
        TStopwatch watch;
        window->UndoLastLoad();
        run.ForgetSeconds = watch.CpuSeconds();
    }
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    return run;
}

void Print(const char* what, const TRun& run)
{
    std::printf("%-30s first_s=%.2f second_s=%.2f second/first=%.2f forget_s=%.2f repeated=%.0f "
                "peak_mib=%.0f\n",
                what, run.FirstSeconds, run.SecondSeconds,
                run.FirstSeconds > 0 ? run.SecondSeconds / run.FirstSeconds : 0.0,
                run.ForgetSeconds, run.Repeated, run.PeakMiB);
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
    const auto window = [&](const QString& second, bool skip) {
        return InChild<TRun>([&] { return ThroughWindow(argc, argv, file, second, skip); });
    };
    Print("window alone", window({}, true));
    for (const bool skip : {true, false}) {
        const std::string choice = skip ? "" : ", repeats kept";
        Print(("window same again" + choice).c_str(), window(file, skip));
        Print(("window other" + choice).c_str(), window(other, skip));
    }
    return 0;
}

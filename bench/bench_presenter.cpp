// bench_presenter FILE [RUNS] [DATE_ORDER]: what showing a statement in the list costs over
// reading it. The reader alone (file to lines, lines to model objects) is timed against the
// presenter's ShowFile (the same plus one list item per row and, as in the window, the
// columns fitted to their longest cells), then the loaded list is sorted by Amount (a
// numeric comparison) and by Payee (cell texts). Every run happens in a child process of its
// own, so that each starts from an empty heap and its peak memory is its own; the medians of
// RUNS runs (default 3) are printed. DATE_ORDER is the QIF date order index (0 m/d/y,
// 1 d/m/y, 2 y/m/d; default 0).
#include "BenchSupport.h"
#include "model/ParsedCategory.h"
#include "model/ParsedTransaction.h"
#include "presentation/FilePresenter.h"
#include "readers/ReaderDispatch.h"
#include "readers/TextFileReader.h"
#include "recognize/DateHelper.h"
#include "recognize/RegionalSettings.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

using BenchSupport::Fail;
using BenchSupport::InChild;
using BenchSupport::TStopwatch;

struct TTime
{
    double Wall = 0;
    double Cpu = 0;

    static TTime Of(const TStopwatch& watch) { return {watch.WallSeconds(), watch.CpuSeconds()}; }
};

struct TReaderRun
{
    TTime Read;
    TTime Parse;
    double PeakMiB = 0;
    double Transactions = 0;
};

// Sorted by amount (a number), payee (few distinct texts) and reference (every text
// distinct, the hardest case for a text column).
constexpr TTransactionColumn SortColumns[] = {TTransactionColumn::Amount, TTransactionColumn::Payee,
                                              TTransactionColumn::Reference};
constexpr size_t SortCount = std::size(SortColumns);

struct TPresenterRun
{
    TTime ShowFile;
    TTime Sorts[SortCount];
    double BaseMiB = 0;
    double PeakMiB = 0;
    // Live heap that the loaded lists hold once ShowFile has returned.
    double RetainedHeapMiB = 0;
    double Rows = 0;
    double Items = 0;
};

TReaderRun ReadAndParse(const QString& fileName, int dateOrder)
{
    TReaderRun run;
    TStopwatch watch;
    TTextLines lines;
    if (!ReadTextLines(fileName, lines))
        Fail("cannot read the file");
    run.Read = TTime::Of(watch);

    // The objects stay alive, as they do in the list.
    std::vector<TParsedTransaction*> transactions;
    std::vector<TParsedCategory*> categories;
    const auto keep = [&](TParsedTransaction* T) { transactions.push_back(T); };
    watch.Restart();
    TTextLinesSource source(lines);
    ParseByFileKind(source, fileName,
                    {.Transaction = keep,
                     .Category = [&](TParsedCategory* C) { categories.push_back(C); },
                     .Memorized = keep},
                    {.QifDateOrder = TDateHelper::GetDateFormatByIndex(dateOrder)});
    run.Parse = TTime::Of(watch);
    run.Transactions = double(transactions.size());
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    return run;
}

TPresenterRun ShowAndSort(const QString& fileName, int dateOrder)
{
    TPresenterRun run;
    // Left to the end of the process, like the process-wide presenter.
    auto* presenter = new TParsedFilePresenter;
    // As in the window, whose Source page shows the file's text and whose lists fit their
    // columns to the longest cells after a load.
    presenter->Init({.Source = [](const TTextLines&) {}});
    const auto fitColumns = [presenter](const TLoadResult&) {
        for (TItemListModel* model :
             {&presenter->Transactions(), &presenter->Categories(), &presenter->Memorized()}) {
            for (int column = 0; model->Count() > 0 && column < model->columnCount(); ++column)
                model->LongestCellText(column);
        }
    };
    run.BaseMiB = BenchSupport::CurrentMemoryMiB();
    const double heapBefore = BenchSupport::HeapAllocatedMiB();
    TStopwatch watch;
    BenchSupport::ShowFileOrFail(*presenter, fileName,
                                 {.QifDateOrder = dateOrder, .AfterFile = fitColumns});
    run.ShowFile = TTime::Of(watch);
    run.PeakMiB = BenchSupport::PeakMemoryMiB();
    run.RetainedHeapMiB = BenchSupport::HeapAllocatedMiB() - heapBefore;
    TItemListModel& list = presenter->Transactions();
    run.Rows = list.Count();
    run.Items = run.Rows + presenter->Categories().Count() + presenter->Memorized().Count();
    for (size_t i = 0; i < SortCount; ++i) {
        watch.Restart();
        list.sort(TColumnSets::Position(SortColumns[i]), Qt::AscendingOrder);
        run.Sorts[i] = TTime::Of(watch);
    }
    return run;
}

// The median of one value over all runs.
template <typename TRun, typename TValue>
double Median(const std::vector<TRun>& runs, TValue value)
{
    std::vector<double> values;
    for (const TRun& run : runs)
        values.push_back(value(run));
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The medians of a time as "wall/cpu".
template <typename TRun, typename TValue>
TTime MedianTime(const std::vector<TRun>& runs, TValue time)
{
    return {Median(runs, [&](const TRun& run) { return time(run).Wall; }),
            Median(runs, [&](const TRun& run) { return time(run).Cpu; })};
}

void PrintTime(const char* name, const TTime& time)
{
    std::printf(" %s_s=%.3f/%.3f", name, time.Wall, time.Cpu);
}

double BytesPerItem(double mebibytes, double items)
{
    return items > 0 ? mebibytes * 1024 * 1024 / items : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const int dateOrder = argc > 3 ? std::atoi(argv[3]) : 0;
    if (argc < 2 || argc > 4 || runs < 1 || dateOrder < 0 || dateOrder > 2) {
        std::fprintf(stderr, "usage: bench_presenter FILE [RUNS] [DATE_ORDER]\n");
        return 2;
    }
    // Fixed regional settings, so that every machine formats the same cell texts.
    TRegionalSettings::SetCurrent(TRegionalSettings());
    const QString fileName = QString::fromLocal8Bit(argv[1]);

    std::vector<TReaderRun> readers;
    std::vector<TPresenterRun> presenters;
    for (int run = 0; run < runs; ++run) {
        readers.push_back(InChild<TReaderRun>([&] { return ReadAndParse(fileName, dateOrder); }));
        presenters.push_back(
            InChild<TPresenterRun>([&] { return ShowAndSort(fileName, dateOrder); }));
    }

    const TTime read = MedianTime(readers, [](const TReaderRun& run) { return run.Read; });
    const TTime parse = MedianTime(readers, [](const TReaderRun& run) { return run.Parse; });
    const TTime reader = MedianTime(readers, [](const TReaderRun& run) {
        return TTime{run.Read.Wall + run.Parse.Wall, run.Read.Cpu + run.Parse.Cpu};
    });
    const TTime showFile =
        MedianTime(presenters, [](const TPresenterRun& run) { return run.ShowFile; });
    const double rows = Median(presenters, [](const TPresenterRun& run) { return run.Rows; });
    const double items = Median(presenters, [](const TPresenterRun& run) { return run.Items; });
    const double peak = Median(presenters, [](const TPresenterRun& run) { return run.PeakMiB; });
    const double base = Median(presenters, [](const TPresenterRun& run) { return run.BaseMiB; });
    const double heap =
        Median(presenters, [](const TPresenterRun& run) { return run.RetainedHeapMiB; });

    std::printf("file=%s MB=%.1f runs=%d (times are wall/cpu seconds, medians)\n", argv[1],
                double(QFileInfo(fileName).size()) / 1e6, runs);
    std::printf("reader:   ");
    PrintTime("read", read);
    PrintTime("parse", parse);
    PrintTime("reader", reader);
    std::printf(" transactions=%.0f peak_MiB=%.0f\n",
                Median(readers, [](const TReaderRun& run) { return run.Transactions; }),
                Median(readers, [](const TReaderRun& run) { return run.PeakMiB; }));
    std::printf("presenter:");
    PrintTime("showfile", showFile);
    std::printf(" showfile/reader=%.2f/%.2f rows=%.0f items=%.0f peak_MiB=%.0f\n",
                showFile.Wall / reader.Wall, showFile.Cpu / reader.Cpu, rows, items, peak);
    std::printf("sort:     ");
    for (size_t i = 0; i < SortCount; ++i) {
        static const char* const names[] = {"amount", "payee", "reference"};
        PrintTime(names[i],
                  MedianTime(presenters, [i](const TPresenterRun& run) { return run.Sorts[i]; }));
    }
    std::printf("\nmemory:    peak_rss_bytes/row=%.0f retained_heap_bytes/item=%.0f\n",
                BytesPerItem(peak - base, rows), BytesPerItem(heap, items));
    return 0;
}

// bench_formats [COUNT]: rows per second of the transaction row text. Every cell of up to a
// million rows goes through the column sets and the number and date formats when a file is
// loaded. The transactions come from generated statements (bank and investment) read by
// the OFX reader; only the row building is timed.
#include "BenchSupport.h"
#include "StatementGenerator.h"
#include "model/ParsedTransaction.h"
#include "presentation/ColumnSets.h"
#include "readers/OfxParser.h"
#include "readers/ReaderDispatch.h"
#include "recognize/RegionalSettings.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int Runs = 5;

std::vector<TParsedTransaction*> Load(const char* kind, long count)
{
    QTemporaryFile file;
    if (!file.open()) {
        std::fprintf(stderr, "cannot create a temporary file\n");
        std::exit(1);
    }
    std::FILE* out = std::fopen(qPrintable(file.fileName()), "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    StatementGenerator::Write(kind, count, out);
    std::fclose(out);
    qint64 bytes = 0;
    const TTextLines lines = BenchSupport::ReadLines(file.fileName(), bytes);
    std::vector<TParsedTransaction*> transactions;
    ParseStrings(&TOFXParser::ParseLines, lines, file.fileName(),
                 {.Transaction = [&](TParsedTransaction* T) { transactions.push_back(T); }});
    return transactions;
}

// The best of several runs.
double RowsPerSecond(const std::vector<TParsedTransaction*>& transactions)
{
    TColumnSets sets;
    sets.SetDateFormat(u"YYYY-MM-DD"_qs);
    double best = 0;
    for (int run = 0; run < Runs; ++run) {
        TRowText row;
        QElapsedTimer timer;
        timer.start();
        for (TParsedTransaction* transaction : transactions)
            sets.Populate<TColumnSet::Transactions>(row, transaction);
        const double seconds = BenchSupport::Seconds(std::max<qint64>(timer.nsecsElapsed(), 1));
        best = std::max(best, double(transactions.size()) / seconds);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    TRegionalSettings::SetCurrent(TRegionalSettings());
    for (const char* kind : {"ofx-sgml-bank", "ofx-xml-investment"}) {
        const std::vector<TParsedTransaction*> transactions = Load(kind, count);
        std::printf("kind=%s transactions=%zu rows/s=%.0f peak_MiB=%.0f\n", kind,
                    transactions.size(), RowsPerSecond(transactions),
                    BenchSupport::PeakMemoryMiB());
    }
    return 0;
}

// bench_qif_parser FILE [DATE_ORDER]: reads FILE and parses it into the model once; prints
// the time of the parse alone and of read + decode + parse, throughput and peak memory.
#include "BenchSupport.h"
#include "model/ParsedCategory.h"
#include "readers/QifParser.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_qif_parser FILE [m/d/y|d/m/y|y/m/d]\n");
        return 2;
    }
    const QString dateOrder = argc == 3 ? QString::fromLocal8Bit(argv[2]) : u"m/d/y"_qs;
    QElapsedTimer total;
    total.start();
    qint64 bytes = 0;
    const TTextLines lines = BenchSupport::ReadLines(QString::fromLocal8Bit(argv[1]), bytes);

    QElapsedTimer parse;
    parse.start();
    long delivered = 0;
    long categories = 0;
    long progressCalls = 0;
    const int count = TQIFParser::ParseStrings(
        lines, QString::fromLocal8Bit(argv[1]),
        [&](int, int) {
            ++progressCalls;
            return true;
        },
        [&](TParsedTransaction*) { ++delivered; },
        [&](TParsedCategory* C) {
            ++categories;
            delete C;
        },
        [&](TParsedTransaction*) { ++delivered; }, {}, dateOrder, QString());
    const double parseSeconds = BenchSupport::Seconds(parse.nsecsElapsed());
    const double totalSeconds = BenchSupport::Seconds(total.nsecsElapsed());
    const double megabytes = double(bytes) / 1e6;
    std::printf("file=%s MB=%.1f lines=%lld records=%d categories=%ld parse_s=%.3f "
                "with_read_s=%.3f MB/s=%.1f records/s=%.0f peak_MiB=%.0f\n",
                argv[1], megabytes, qlonglong(lines.Count()), count, categories, parseSeconds,
                totalSeconds, megabytes / parseSeconds, count / parseSeconds,
                BenchSupport::PeakMemoryMiB());
    return delivered == count && progressCalls > 0 ? 0 : 1;
}

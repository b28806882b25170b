// bench_ofx_parser FILE: reads FILE and parses it into the model once; prints the time of
// the parse alone and of read + decode + parse, throughput and peak memory.
#include "BenchSupport.h"
#include "readers/OfxParser.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_ofx_parser FILE\n");
        return 2;
    }
    QElapsedTimer total;
    total.start();
    qint64 bytes = 0;
    const TTextLines lines = BenchSupport::ReadLines(QString::fromLocal8Bit(argv[1]), bytes);

    QElapsedTimer parse;
    parse.start();
    long delivered = 0;
    const int count = TOFXParser::ParseStrings(lines, QString::fromLocal8Bit(argv[1]), {},
                                               [&](TParsedTransaction*) { ++delivered; });
    const double parseSeconds = BenchSupport::Seconds(parse.nsecsElapsed());
    const double totalSeconds = BenchSupport::Seconds(total.nsecsElapsed());
    const double megabytes = double(bytes) / 1e6;
    std::printf("file=%s MB=%.1f transactions=%d parse_s=%.3f with_read_s=%.3f MB/s=%.1f "
                "transactions/s=%.0f peak_MiB=%.0f\n",
                argv[1], megabytes, count, parseSeconds, totalSeconds, megabytes / parseSeconds,
                count / parseSeconds, BenchSupport::PeakMemoryMiB());
    return delivered == count ? 0 : 1;
}

#include "BenchSupport.h"

#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double CpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

TTextLines BenchSupport::ReadLines(const QString& fileName, qint64& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
        std::exit(1);
    }
    bytes = file.size();
    // Decoding straight from the mapped file spares a second copy of the bytes.
    const uchar* mapped = bytes > 0 ? file.map(0, bytes) : nullptr;
    if (mapped)
        return TTextLines(QString::fromUtf8(reinterpret_cast<const char*>(mapped), bytes));
    return TTextLines(QString::fromUtf8(file.readAll()));
}

double BenchSupport::Seconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e9;
}

double BenchSupport::PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

BenchSupport::TParseRun::TParseRun(const char* fileName)
    : FFileName(QString::fromLocal8Bit(fileName))
{
    FTotal.start();
    FLines = ReadLines(FFileName, FBytes);
}

void BenchSupport::TParseRun::StartParse()
{
    FParse.start();
    FParseCpuStart = CpuSeconds();
}

void BenchSupport::TParseRun::Report(const char* unit, long count, const QString& extra) const
{
    const double parseSeconds = Seconds(FParse.nsecsElapsed());
    const double parseCpuSeconds = CpuSeconds() - FParseCpuStart;
    const double totalSeconds = Seconds(FTotal.nsecsElapsed());
    const double megabytes = double(FBytes) / 1e6;
    std::printf("file=%s MB=%.1f %s=%ld%s%s parse_s=%.3f parse_cpu_s=%.3f with_read_s=%.3f "
                "MB/s=%.1f %s/s=%.0f peak_MiB=%.0f\n",
                qPrintable(FFileName), megabytes, unit, count, extra.isEmpty() ? "" : " ",
                qPrintable(extra), parseSeconds, parseCpuSeconds, totalSeconds,
                megabytes / parseSeconds, unit, count / parseSeconds, PeakMemoryMiB());
}

/*
 * Reads input files, takes time and memory figures, and prints the result line for the benchmark
 * programs. A TParseRun goes in order: its construction reads the lines, StartParse resets the
 * parse clock, and Report reads the clocks and prints. A file that cannot be read or loaded ends
 * the process, so callers have no error path to handle. Memory is asked of the kernel for resident
 * pages and of jemalloc for live allocations.
 */
#include "BenchSupport.h"

#include <QFile>

#include <jemalloc/jemalloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

TTextLines BenchSupport::ReadLines(const QString& fileName, qint64& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
        std::exit(1);
    }
    // Set before the mapping, because a mapping needs a length above zero. An empty file, or one
    // that cannot be mapped, falls through to readAll below.
    bytes = file.size();
    // Decoding straight from the mapped file spares a second copy of the bytes.
    const uchar* mapped = bytes > 0 ? file.map(0, bytes) : nullptr;
    // The mapping lasts no longer than file, but fromUtf8 builds a QString with its own storage
    // before file is destroyed.
    if (mapped)
        return TTextLines(QString::fromUtf8(reinterpret_cast<const char*>(mapped), bytes));
    return TTextLines(QString::fromUtf8(file.readAll()));
}

double BenchSupport::Seconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e9;
}

void BenchSupport::WarmUpMemory()
{
    constexpr size_t size = size_t(2) << 30;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // The warm-up is optional: without the memory the run goes ahead unwarmed.
    if (memory == MAP_FAILED)
        return;
    // The volatile access keeps the compiler from dropping writes to memory that nobody reads.
    volatile char* bytes = static_cast<char*>(memory);
    // One write in each 4096 bytes is enough to make the kernel back a page of that size.
    for (size_t at = 0; at < size; at += 4096)
        bytes[at] = 0;
    munmap(memory, size);
}

double BenchSupport::PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, so one division by 1024 yields MiB.
    return double(usage.ru_maxrss) / 1024.0;
}

double BenchSupport::CurrentMemoryMiB()
{
    // The second field of statm is the resident page count.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long size = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double BenchSupport::HeapAllocatedMiB()
{
    // The statistics are a snapshot taken at the last epoch change.
    uint64_t epoch = 1;
    size_t length = sizeof epoch;
    // Writing the epoch makes jemalloc refresh its statistics; without it the next call would
    // return an older snapshot.
    mallctl("epoch", &epoch, &length, &epoch, length);
    size_t allocated = 0;
    length = sizeof allocated;
    if (mallctl("stats.allocated", &allocated, &length, nullptr, 0) != 0)
        return 0;
    return double(allocated) / (1024.0 * 1024.0);
}

namespace {

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

void BenchSupport::Fail(const char* what)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::exit(1);
}

TLoadResult BenchSupport::ShowFileOrFail(TParsedFilePresenter& presenter, const QString& fileName,
                                         const TLoadRequest& request)
{
    TLoadResult result = presenter.ShowFile(fileName, request);
    if (result.Outcome != TLoadResult::TOutcome::Loaded)
        Fail(qPrintable(u"cannot load "_qs + fileName + u' ' + result.Failure));
    return result;
}

void BenchSupport::TStopwatch::Restart()
{
    FWall.start();
    FCpuStart = ProcessCpuSeconds();
}

double BenchSupport::TStopwatch::WallSeconds() const
{
    return Seconds(FWall.nsecsElapsed());
}

double BenchSupport::TStopwatch::CpuSeconds() const
{
    return ProcessCpuSeconds() - FCpuStart;
}

BenchSupport::TParseRun::TParseRun(const char* fileName)
    : FFileName(QString::fromLocal8Bit(fileName))
{
    // Started before ReadLines so that with_read_s covers reading and decoding too.
    FTotal.start();
    FLines = ReadLines(FFileName, FBytes);
}

void BenchSupport::TParseRun::StartParse()
{
    FParse.Restart();
}

void BenchSupport::TParseRun::Report(const char* unit, long count, const QString& extra) const
{
    // The clocks are read before any printing, so that formatting the line costs the parse
    // nothing. Without a StartParse call, parse_s would count from construction and include the
    // read.
    const double parseSeconds = FParse.WallSeconds();
    const double parseCpuSeconds = FParse.CpuSeconds();
    const double totalSeconds = Seconds(FTotal.nsecsElapsed());
    const double megabytes = double(FBytes) / 1e6;
    std::printf("file=%s MB=%.1f %s=%ld%s%s parse_s=%.3f parse_cpu_s=%.3f with_read_s=%.3f "
                "MB/s=%.1f %s/s=%.0f peak_MiB=%.0f\n",
                qPrintable(FFileName), megabytes, unit, count, extra.isEmpty() ? "" : " ",
                qPrintable(extra), parseSeconds, parseCpuSeconds, totalSeconds,
                megabytes / parseSeconds, unit, count / parseSeconds, PeakMemoryMiB());
}

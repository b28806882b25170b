#pragma once

#include "presentation/FilePresenter.h"
#include "readers/TextLines.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

// Shared pieces of the benchmark programs.
namespace BenchSupport {

// The file's bytes decoded as UTF-8 and split into lines; exits on failure.
TTextLines ReadLines(const QString& fileName, qint64& bytes);
double Seconds(qint64 nanoseconds);
// The process's peak resident memory so far, in MiB.
double PeakMemoryMiB();
// The process's resident memory now, in MiB.
double CurrentMemoryMiB();
// Bytes the allocator has handed out and not yet taken back: what live objects occupy,
// without the allocator's spare pages or the ones it has not yet returned.
double HeapAllocatedMiB();

// Prints "PROGRAM: what" on standard error and ends the program with status 1.
[[noreturn]] void Fail(const char* what);

// The presenter's ShowFile of a file that must load with its transactions; exits otherwise.
TLoadResult ShowFileOrFail(TParsedFilePresenter& presenter, const QString& fileName,
                           const TLoadRequest& request = {});

// Touches and frees 2 GiB. On a virtual machine the first touch of memory that the host has
// not backed yet, or has taken back while the machine was idle, is slow (zeroing 1 GB took
// from 0.1 s to 10 s); after this, a measured run starts on backed memory, as it would on a
// machine of its own, whichever run came before it.
void WarmUpMemory();

// Runs work in a forked child and hands its result back through a pipe. The child ends with
// _exit: freeing a million objects would only cost time that nobody measures.
template <typename TResult, typename TWork>
TResult InChild(TWork work)
{
    int channel[2];
    if (pipe(channel) != 0)
        Fail("cannot create a pipe");
    WarmUpMemory();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        Fail("cannot fork");
    if (child == 0) {
        close(channel[0]);
        const TResult result = work();
        const bool written = write(channel[1], &result, sizeof result) == ssize_t(sizeof result);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    TResult result{};
    const bool complete = read(channel[0], &result, sizeof result) == ssize_t(sizeof result);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail("a measured run failed");
    return result;
}

// Wall-clock and processor time since construction or the last Restart. On a machine
// shared with other work the processor time is the steadier figure: it leaves out the time
// that other programs held the cores.
class TStopwatch
{
public:
    TStopwatch() { Restart(); }
    void Restart();
    double WallSeconds() const;
    double CpuSeconds() const;

private:
    QElapsedTimer FWall;
    double FCpuStart = 0;
};

// Times reading one statement file and one parse of its lines, and prints the figures that
// every reader benchmark reports: wall-clock and processor seconds of the parse.
class TParseRun
{
public:
    // Reads the file (exits on failure); the time of the whole run starts here.
    explicit TParseRun(const char* fileName);
    const TTextLines& Lines() const { return FLines; }
    const QString& FileName() const { return FFileName; }
    void StartParse();
    // count items of the kind unit were parsed; extra ("name=value ...") goes after them.
    void Report(const char* unit, long count, const QString& extra = QString()) const;

private:
    QString FFileName;
    QElapsedTimer FTotal;
    TStopwatch FParse;
    qint64 FBytes = 0;
    TTextLines FLines;
};

// A small fixed-seed generator, so that files never depend on the library's random engine.
class TRandom
{
public:
    uint32_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 17;
        FState ^= FState << 5;
        return FState;
    }
    uint32_t Below(uint32_t bound) { return Next() % bound; }

private:
    uint32_t FState = 2463534242u;
};

} // namespace BenchSupport

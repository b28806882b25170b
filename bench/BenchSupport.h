#pragma once

#include "readers/TextLines.h"

#include <QString>

#include <cstdint>

// Shared pieces of the benchmark programs.
namespace BenchSupport {

// The file's bytes decoded as UTF-8 and split into lines; exits on failure.
TTextLines ReadLines(const QString& fileName, qint64& bytes);
double Seconds(qint64 nanoseconds);
// The process's peak resident memory so far, in MiB.
double PeakMemoryMiB();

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

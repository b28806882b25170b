#pragma once

#include "readers/TextLines.h"

#include <QString>

// Shared pieces of the benchmark programs.
namespace BenchSupport {

// The file's bytes decoded as UTF-8 and split into lines; exits on failure.
TTextLines ReadLines(const QString& fileName, qint64& bytes);
double Seconds(qint64 nanoseconds);
// The process's peak resident memory so far, in MiB.
double PeakMemoryMiB();

} // namespace BenchSupport

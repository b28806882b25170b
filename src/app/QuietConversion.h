#pragma once

#include <QStringList>

// The exit statuses of the command line.
namespace ExitStatus {
inline constexpr int Written = 0;
// The output could not be written (or would have replaced an input); it is left as it was.
inline constexpr int NotWritten = 1;
// The command line asks for the window, but there is no display to show it on.
inline constexpr int NoDisplay = 2;
// The output was written, but some input was skipped: a pattern that matched no file, a
// file that could not be read.
inline constexpr int InputSkipped = 3;
// No input could be read at all; the output is left as it was.
inline constexpr int NothingRead = 4;
} // namespace ExitStatus

// The command line's quiet conversions: input patterns followed by a last argument ending
// in ".csv" (CSV file) or ".pdf" (the statement report), in any letter case, at least two
// arguments in all.
bool IsCommandLineQuiet(const QStringList& arguments);
bool IsCommandLineReport(const QStringList& arguments);

// Loads every file the input patterns name, in command-line order, on top of each other,
// and writes their transactions to the file named last, as CSV or as the PDF report by its
// extension. Runs without any window (the report needs a QGuiApplication, on the offscreen
// platform when there is no display); every failure is named on standard error. Returns
// the exit status.
int RunQuietConversion(const QStringList& arguments);

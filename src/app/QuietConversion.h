#pragma once

struct TCommandLine;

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
// The command line cannot be used (an unknown option, a day that is no day); nothing was
// done. The number is the one of sysexits.h.
inline constexpr int Usage = 64;
} // namespace ExitStatus

// Takes a command line that can be used and names an output (TCommandLine::Target), then loads
// every file the input patterns name, in command-line order, on top of each other, and writes their
// transactions to the output, in the format its extension names. Runs without any window (a format
// drawn with QtGui needs a QGuiApplication, on the offscreen platform when there is no display);
// every failure is named on standard error. Returns the exit status.
int RunQuietConversion(const TCommandLine& line);

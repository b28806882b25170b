#pragma once

#include <QStringList>

// The command line's quiet conversion: input patterns followed by a last argument ending
// in ".csv" (in any letter case), at least two arguments in all.
bool IsCommandLineQuiet(const QStringList& arguments);

// Loads every file the input patterns name, in command-line order, on top of each other,
// and writes their transactions to the CSV file named last. Runs without any window;
// messages go to standard error. Returns the process exit status: 0 when the CSV file was
// written, 1 when it could not be.
int RunQuietConversion(const QStringList& arguments);

#pragma once

#include <QStringList>

// The command line's quiet conversions: input patterns followed by a last argument ending
// in ".csv" (CSV file) or ".pdf" (the statement report), in any letter case, at least two
// arguments in all.
bool IsCommandLineQuiet(const QStringList& arguments);
bool IsCommandLineReport(const QStringList& arguments);

// Loads every file the input patterns name, in command-line order, on top of each other,
// and writes their transactions to the file named last, as CSV or as the PDF report by its
// extension. Runs without any window (the report needs a QGuiApplication, on the offscreen
// platform when there is no display); messages go to standard error. Returns the process
// exit status: 0 when the file was written, 1 when it could not be (nothing is left then).
int RunQuietConversion(const QStringList& arguments);

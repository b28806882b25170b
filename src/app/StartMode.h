#pragma once

#include <QStringList>

// How the program runs, decided from the command line before any application object
// exists: the window needs a QApplication, everything else a QCoreApplication at most.
enum class TStartMode {
    Setup,   // "setup" and the installed program (IsSetupCommandLine): finish a self-update
    Help,    // "--help" or "-h"
    Version, // "--version"
    Convert, // options, input patterns and an output (ConversionTargetOf): convert without a
             // window
    Usage,   // a command line that cannot be used (UsageError): nothing is done
    Window,  // "--" and files, or anything else, no arguments included
};

// A setup that fails goes on as an ordinary start with the same arguments: pass
// setupFailed to pick that mode.
TStartMode PickStartMode(const QStringList& arguments, bool setupFailed = false);

// What is wrong with the command line: an option the program does not know, a day that is
// no day, an option without its value, options without a conversion. Empty when nothing is.
QString UsageError(const QStringList& arguments);

// The input patterns that the window loads: every argument, or every one after a leading
// "--". The desktop starts the program so: whatever files a user drops on its icon open in
// the window, and a .csv or .pdf file among them, which would otherwise end a conversion's
// command line, is never overwritten.
QStringList WindowPatterns(const QStringList& arguments);

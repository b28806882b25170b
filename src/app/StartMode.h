#pragma once

#include <QString>

struct TCommandLine;

// How the program runs, decided from the command line before any application object
// exists: the window needs a QApplication, everything else a QCoreApplication at most.
enum class TStartMode {
    Setup,   // "setup" and the installed program (IsSetupCommandLine): finish a self-update
    Help,    // "--help" or "-h"
    Version, // "--version"
    Convert, // options, input patterns and an output (TCommandLine::Target): convert without
             // a window
    Usage,   // a command line that cannot be used (UsageError): nothing is done
    Window,  // "--" and files, or anything else, no arguments included
};

// A setup that fails goes on as an ordinary start with the same arguments: pass
// setupFailed to pick that mode.
TStartMode PickStartMode(const TCommandLine& line, bool setupFailed = false);

// What is wrong with the command line: an option the program does not know, a day that is
// no day, an option without its value, options without a conversion. Empty when nothing is.
QString UsageError(const TCommandLine& line);

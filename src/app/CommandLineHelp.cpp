#include "app/CommandLineHelp.h"

QString HelpText()
{
    return uR"(Usage: ravelle [--] [FILE...]
       ravelle INPUT... OUTPUT.csv
       ravelle INPUT... OUTPUT.pdf
       ravelle setup INSTALLED-PROGRAM
       ravelle --help | --version

Without an output file, opens the window with the statement files loaded (with
none, the window asks for them). With an output file, converts bank,
credit-card and brokerage statements (OFX, QFX, QBO, OFC, ASO, QIF, QMTF) into
one CSV file, or into the statement report as a PDF file, without a window (and
without a display). INPUT and FILE are file names whose last part may hold the
wildcards * and ? (quote them so that the shell leaves them alone); the inputs
are loaded in command-line order, each on top of the previous ones. After --,
every argument is a FILE for the window, also one ending in .csv or .pdf.
"setup" is run by the updater.

Options:
  -h, --help     Print a short help and exit.
  --version      Print the version and exit.

Settings are read from ~/.config/Tamberlin/Ravelle.ini ($XDG_CONFIG_HOME is
honoured). See ravelle(1) for the settings, the CSV file, the report and the
examples.

Exit status:
  0  the output file was written with every input
  1  the output file could not be written, or it is one of the inputs; it is
     left as it was
  2  the window could not open: there is no display
  3  the output file was written, but some input was skipped (no match,
     unreadable)
  4  no input could be read; the output file is left as it was
)"_qs;
}

QString VersionText(const QString& version)
{
    return u"ravelle "_qs + version + u'\n';
}

/*
 * Builds the texts printed for help and version. The help is one raw string with numbered places,
 * filled from the tables of output formats and statement readers and from OptionsHelp, so a new
 * table entry shows up in those places by itself. The prose around them, such as the format names
 * in brackets, is fixed text and has to be kept in step by hand.
 */
#include "app/CommandLineHelp.h"

#include "app/CommandLineOptions.h"
#include "app/ConversionTarget.h"
#include "readers/ReaderDispatch.h"
#include "output/ExportFormats.h"

namespace {

// "       ravelle [OPTION...] INPUT... OUTPUT.pdf" for every output format, or
// "... -o OUTPUT.qif INPUT..." for one that is read as well.
QString OutputUsage()
{
    QString lines;
    for (const TExportFormatInfo& format : ExportFormats()) {
        lines +=
            (NamedByPosition(format) ? u"       ravelle [OPTION...] INPUT... OUTPUT.%1\n"_qs
                                     : u"       ravelle [OPTION...] -o OUTPUT.%1 INPUT...\n"_qs)
                .arg(format.Extension);
    }
    return lines;
}

// ".pdf, .csv, ... or .beancount"
QString ExtensionsOfOutputsByPosition()
{
    // takeLast needs a list that is not empty, so at least one format must be named by position.
    // The last extension comes off before the join so that "or" stands in front of it instead of a
    // comma.
    QStringList extensions = ExtensionsNamedByPosition();
    const QString last = extensions.takeLast();
    return extensions.join(u", "_qs) + u" or "_qs + last;
}

// "OFX, QFX, QBO, OFC, ASO, QIF, QMTF;\ncamt XML by its content", in lines that fit the help.
QString ReadExtensions()
{
    // Upper case is applied before the kinds are added, so a name such as "camt" keeps its own
    // spelling.
    QString text = StatementExtensions().join(u", "_qs).toUpper();
    for (const QString& kind : KindsReadByContent())
        text += u";\n"_qs + kind + u" XML by its content"_qs;
    return text;
}

} // namespace

QString HelpText()
{
    // One arg call fills all places in a single pass, so a percent sign inside an inserted text is
    // not taken for a place. The numbers follow the order of the arguments, not of the text: %4
    // stands before %3. %1 and %3 share a line with the text after them, so what goes in there
    // must end in a line break.
    return uR"(Usage: ravelle [--] [FILE...]
%1       ravelle setup INSTALLED-PROGRAM
       ravelle --help | --version

Without an output, opens the window with the statement files loaded (with
none, the window asks for them). With an output, converts bank, credit-card
and brokerage statements (%2) into
one file, in the format its extension names (CSV, the statement report as PDF,
an Excel workbook, JSON, QIF, OFX, an hledger or ledger journal, Beancount),
without a window (and without a display).

The output is the FILE of -o, or else the last of at least two arguments when
it ends in %4,
in any letter case. A statement file that stands last is one more input and is
never overwritten: a QIF or OFX output is named with -o. The output is never
one of the inputs. INPUT and FILE are file names whose last part may hold the
wildcards * and ? (quote them so that the shell leaves them alone); the inputs
are loaded in command-line order, each on top of the previous ones. After --,
every argument is a FILE for the window, also one ending in .csv or .pdf. The
options of a conversion come before its inputs. "setup" is run by the updater.

Options:
%3  -h, --help     Print a short help and exit.
  --version      Print the version and exit.

Settings are read from ~/.config/Tamberlin/Ravelle.ini ($XDG_CONFIG_HOME is
honoured). See ravelle(1) for the settings, the CSV file, the report and the
examples.

Exit status:
  0  the output file was written with every input
  1  the output file could not be written, or it is one of the inputs (it is
     left as it was), or the table of --summary could not be written
  2  the window could not open: there is no display
  3  the output file was written, but some input was skipped (no match,
     unreadable) or left out (investment accounts in OFX)
  4  no input could be read; the output file is left as it was
  64  the command line cannot be used (an unknown option, a day that is no day,
      an option without its value); nothing is done
)"_qs.arg(OutputUsage(), ReadExtensions(), OptionsHelp(), ExtensionsOfOutputsByPosition());
}

QString VersionText(const QString& version)
{
    return u"ravelle "_qs + version + u'\n';
}

/*
 * Turns the program's arguments into a TCommandLine and supplies the help text of the options.
 * ParseCommandLine deals with a leading "--" itself; otherwise TOptionReader consumes options from
 * the front, what remains becomes the inputs, and the target is worked out from both. Errors
 * travel as text in the result, and the first one stops the reading. Column names are only split
 * here: ResolveColumns must run later, with the language in force, to turn them into columns.
 */
#include "app/CommandLineOptions.h"

#include "presentation/IsoDay.h"
#include "output/ExportFormats.h"

#include <QSet>

#include <optional>

namespace {

// Ends the message about an unknown option. It is written by hand, so an option added to
// ReadOption needs a mention here and in OptionsHelp.
const QString Accepted = u"the options are -o FILE (--output FILE), --skip-duplicates, --summary, "
                         u"--from YYYY-MM-DD, --to YYYY-MM-DD and --columns NAMES, before the "
                         u"input files"_qs;

// ".pdf, .csv, ..." from the table of output formats.
QString OutputExtensions()
{
    QStringList extensions;
    for (const TExportFormatInfo& format : ExportFormats())
        extensions.append(u'.' + format.Extension.toString());
    return extensions.join(u", "_qs);
}

bool IsOption(const QString& argument)
{
    // A lone "-" is no option and so ends the options, while "--" counts as one so that Read gets
    // to see it.
    return argument.size() > 1 && argument.startsWith(u'-');
}

// The first column that a choice names again, or -1. Each column can be written once: a
// workbook has no room for many more columns than there are.
int FirstRepeated(const TColumnChoice& choice)
{
    // Gives the column whose second mention comes first: for 2, 5, 5, 2 that is 5.
    QSet<int> seen;
    for (const int column : choice) {
        if (seen.contains(column))
            return column;
        seen.insert(column);
    }
    return -1;
}

// Reads one argument list once. Read and NextValue share FNext, the index of the first argument
// not yet consumed.
class TOptionReader
{
public:
    explicit TOptionReader(const QStringList& arguments)
        : FArguments(arguments)
    {
    }

    // For "-o out.qif a.ofx", "-o" moves FNext to 1, its value moves it to 2, and "a.ofx" ends the
    // loop and is the only input left.
    TCommandLine Read()
    {
        while (FNext < FArguments.size() && FResult.Error.isEmpty()
               && IsOption(FArguments[FNext])) {
            // FNext moves on before ReadOption runs, because NextValue expects it to point at the
            // option's value.
            const QString argument = FArguments[FNext++];
            FResult.HasOptions = true;
            // The "--" is already consumed here, so the names after it become inputs even when
            // they start with a dash.
            if (argument == u"--")
                break;
            ReadOption(argument);
        }
        FResult.Arguments = FArguments.mid(FNext);
        return FResult;
    }

private:
    void ReadOption(const QString& argument)
    {
        // Only the first "=" separates, so a value may hold more of them. A switch given a value,
        // as "--summary=1", is reported as unknown, and so is "-o=FILE", since -o is compared with
        // the whole argument.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (name == u"--skip-duplicates" && equals < 0)
            FResult.Options.SkipRepeats = true;
        else if (name == u"--summary" && equals < 0)
            FResult.Options.Summary = true;
        else if (name == u"--from" || name == u"--to")
            ReadDay(name, equals < 0 ? NextValue(u"%1 needs a day, written YYYY-MM-DD"_qs.arg(name))
                                     : argument.mid(equals + 1));
        else if (name == u"--columns")
            ReadColumns(equals < 0
                            ? NextValue(u"--columns needs column names, separated by commas"_qs)
                            : argument.mid(equals + 1));
        else if (argument == u"-o" || name == u"--output")
            ReadOutput(equals < 0 ? NextValue(u"%1 needs the output file's name"_qs.arg(name))
                                  : argument.mid(equals + 1));
        else
            FResult.Error = u"unknown option %1; %2"_qs.arg(argument, Accepted);
    }

    // The value in the next argument; missing names what the option needs when there is none.
    std::optional<QString> NextValue(const QString& missing)
    {
        // The next argument is taken whatever it looks like: in "--from --to" the text "--to" is
        // the value, and it then fails as a day.
        if (FNext < FArguments.size())
            return FArguments[FNext++];
        FResult.Error = missing;
        return std::nullopt;
    }

    void ReadDay(const QString& name, const std::optional<QString>& value)
    {
        // NextValue has already set the error when there is no value.
        if (!value)
            return;
        const std::optional<TDate> day = ParseIsoDay(*value);
        if (!day) {
            FResult.Error =
                u"%1 %2 is not a day; write it YYYY-MM-DD, as 2024-01-31"_qs.arg(name, *value);
            return;
        }
        TDayRange& days = FResult.Options.Days;
        (name == u"--from" ? days.First : days.Last) = day;
        // Checked after either option, so their order does not matter; two equal days pass and
        // select that single day.
        if (days.First && days.Last && *days.First > *days.Last)
            FResult.Error = u"the day of --from is after the day of --to"_qs;
    }

    // The names are looked up once the language is in force (ResolveColumns).
    void ReadColumns(const std::optional<QString>& value)
    {
        // Empty parts are kept, so "--columns=" gives one empty name rather than none, and
        // ResolveColumns still looks it up.
        if (value)
            FResult.Options.ColumnNames = value->split(u',');
    }

    // One output, whose extension names its format: a file name without one is more likely
    // an input that lost its place than a wish for the default format.
    void ReadOutput(const std::optional<QString>& value)
    {
        if (!value)
            return;
        // Output is set only after its format is known, so a non-empty Output always names one.
        if (!FResult.Output.isEmpty())
            FResult.Error = u"only one output can be named"_qs;
        else if (!ExportFormatOfFile(*value))
            FResult.Error = u"the output %1 names no format: its extension is one of %2"_qs.arg(
                *value, OutputExtensions());
        else
            FResult.Output = *value;
    }

    // A reference, so the list must outlive the reader.
    const QStringList& FArguments;
    qsizetype FNext = 0;
    TCommandLine FResult;
};

} // namespace

// Returns an empty text on success, otherwise the message to show. Columns may be filled even when
// a message comes back, so use it only after an empty result.
QString ResolveColumns(TConversionOptions& options)
{
    if (options.ColumnNames.isEmpty())
        return {};
    QStringList unknown;
    options.Columns = TransactionColumnsNamed(options.ColumnNames, unknown);
    if (!unknown.isEmpty())
        return u"--columns: no column is named \"%1\"; the columns are %2"_qs.arg(
            unknown.front(), TransactionColumnNames().join(u", "_qs));
    // Repeats are sought among the columns found, not the names typed, so two spellings of one
    // column count as a repeat.
    if (const int repeated = FirstRepeated(options.Columns); repeated >= 0)
        return u"--columns: the column \"%1\" is named twice; name each at most once"_qs.arg(
            TransactionColumnNames().at(repeated));
    return {};
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    // Nothing after a leading "--" is read as an option or an output, so Target keeps its default.
    if (!arguments.isEmpty() && arguments.front() == u"--")
        return {.Given = arguments, .WindowOnly = true, .Arguments = arguments.mid(1)};
    TCommandLine line = TOptionReader(arguments).Read();
    line.Given = arguments;
    // Needs the output and the inputs that Read has separated. It is set even when Error is, so
    // look at Error first.
    line.Target = ConversionTargetOf(line.Output, line.Arguments);
    return line;
}

QString OptionsHelp()
{
    return uR"(  -o FILE, --output=FILE
                 Write the conversion to FILE, in the format its extension
                 names: any output format, QIF and OFX included.
  --skip-duplicates
                 Leave out the rows that repeat those of an earlier input
                 (same transaction ID, or same day, amount and payee in the
                 same account). Without it, the repeats of each input are
                 counted on standard error.
  --summary      After the conversion, print a table of the accounts on
                 standard output: tab-separated, one header line, a line per
                 account (also when the output could not be written).
  --from YYYY-MM-DD, --to YYYY-MM-DD
                 Write only the rows from or up to that day (both days
                 included; either may be left out). Balances stay those of
                 the whole statement.
  --columns NAMES
                 Write only these columns of a CSV file or workbook, in this
                 order: their English headers or their headers in the
                 language in force, separated by commas, in any letter case
                 (as "Date,Payee,Amount"), each at most once.
)"_qs;
}

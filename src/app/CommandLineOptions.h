#pragma once

#include "app/ConversionTarget.h"
#include "presentation/ColumnChoice.h"
#include "presentation/DayRange.h"

#include <QString>
#include <QStringList>

// The options of a conversion, which come before its inputs.
struct TConversionOptions
{
    // --skip-duplicates: rows that repeat those of an earlier input are not written.
    bool SkipRepeats = false;
    // --summary: the table of the accounts goes to standard output after the conversion.
    bool Summary = false;
    // --from and --to (YYYY-MM-DD, both days included): only the rows inside are written.
    TDayRange Days = {};
    // --columns "Date,Payee,Amount": the columns of a CSV file, by their English headers or
    // their headers in the language in force, in any letter case, in that order; Columns
    // holds them once ResolveColumns has found them. Empty: every column.
    QStringList ColumnNames = {};
    TColumnChoice Columns = {};
};

// A command line taken apart once, before any application object exists: the leading
// options, the arguments after them and what they convert. main() picks the mode from it and
// hands it to the mode that runs; nothing reads the arguments again.
struct TCommandLine
{
    // Every argument, as given.
    QStringList Given = {};
    // A leading "--": the window opens with the arguments after it, whatever they name. The
    // desktop starts the program so: whatever files a user drops on its icon open in the
    // window, and a .csv or .pdf file among them, which would otherwise end a conversion's
    // command line, is never overwritten.
    bool WindowOnly = false;
    TConversionOptions Options = {};
    bool HasOptions = false;
    // -o FILE, --output=FILE or --output FILE: the conversion's output, in any format its
    // extension names (ExportFormatOfFile). Empty when not given.
    QString Output = {};
    // The arguments after the options: the input patterns of a conversion and its output
    // named last, or the patterns the window loads.
    QStringList Arguments = {};
    // A usage error: what is wrong and what is accepted. Nothing is done then.
    QString Error = {};
    // What the arguments convert (ConversionTargetOf); no format when they convert nothing.
    TConversionTarget Target = {};
};

// Reads the options at the front of the arguments, up to the first argument that is not
// one, or a "--" that ends them, and the conversion the rest names. A leading "--" ends
// nothing: it asks for the window.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Finds the columns that --columns names, with the column headers in force; a usage error
// when one is unknown or named twice.
QString ResolveColumns(TConversionOptions& options);

// The option lines of --help.
QString OptionsHelp();

#pragma once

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

// A command line taken apart: the leading options, and the arguments after them.
struct TCommandLine
{
    TConversionOptions Options = {};
    bool HasOptions = false;
    // -o FILE, --output=FILE or --output FILE: the conversion's output, in any format its
    // extension names (ExportFormatOfFile). Empty when not given.
    QString Output = {};
    QStringList Arguments = {};
    // A usage error: what is wrong and what is accepted. Nothing is done then.
    QString Error = {};
};

// Reads the options at the front of the arguments, up to the first argument that is not
// one, or a "--" that ends them. A leading "--" alone is not read here: it asks for the
// window.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Finds the columns that --columns names, with the column headers in force; a usage error
// when one is unknown or named twice.
QString ResolveColumns(TConversionOptions& options);

// The option lines of --help.
QString OptionsHelp();

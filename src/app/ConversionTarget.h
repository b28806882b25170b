#pragma once

#include "output/ExportFormats.h"

#include <QString>
#include <QStringList>

// What a command line converts, once its options are read (TCommandLine::Target).
struct TConversionTarget
{
    // The input patterns, in command-line order.
    QStringList Inputs;
    QString Output;
    // The format the output's extension names; nullptr when the command line converts
    // nothing and opens the window.
    const TExportFormatInfo* Format = nullptr;
};

// The output is the file that -o names (output, empty when none), or else the last of at
// least two arguments when its format can be named by its place (NamedByPosition). Any other
// command line converts nothing, so that the statement files it names are all opened, never
// overwritten. The arguments are those after the options.
TConversionTarget ConversionTargetOf(const QString& output, const QStringList& arguments);

// Whether a file of the format is taken as the output when it stands last: no reader reads
// its extension. A statement file (.qif, .ofx) is always an input there, whatever the
// program can also write; such an output is named with -o.
bool NamedByPosition(const TExportFormatInfo& format);

// ".pdf", ".csv", ... of the formats NamedByPosition, in the order of the table.
QStringList ExtensionsNamedByPosition();

#pragma once

#include "output/ExportJob.h"

#include <QString>
#include <QStringView>

#include <span>

class TTextSink;

// The formats the program writes. Each is one entry of the table behind ExportFormats, with
// its writer: the command line, the Convert dialog's file types, the help and the tests take
// their formats from it, and a test checks the manual page and README against it.
enum class TExportFormat : quint8 { Pdf, Csv, Xlsx, Json, Qif, Ofx, Journal, Beancount };

// Writes the job's rows into its file, whole or not at all.
using TExportWriter = TWriteOutcome (*)(const TExportJob& job);
// Writes the job's rows as text into the sink; a format that leaves something out says so
// in outcome. The sink's file is then committed by the table.
using TTextWriter = void (*)(const TExportJob& job, TTextSink& out, TWriteOutcome& outcome);

struct TExportFormatInfo
{
    TExportFormat Format;
    // The file type as the Convert dialog names it: "PDF".
    QStringView Name;
    // Lower case, without the dot: "pdf". The format of an output file follows its
    // extension, in any letter case.
    QStringView Extension;
    // The statement report and the formats of statements and ledgers are made of
    // transactions only; CSV writes any list.
    bool TransactionsOnly;
    // Drawn with QtGui, which the command line then starts on the offscreen platform.
    bool NeedsGui;
    // Null for a format drawn with QtGui until the layer that draws it registers its writer
    // (RegisterExportWriter).
    TExportWriter Write;
};

// Every format, the Convert dialog's default for each list first.
std::span<const TExportFormatInfo> ExportFormats();
const TExportFormatInfo& ExportFormatInfo(TExportFormat format);
// Gives a format drawn with QtGui its writer: the report layer registers the statement
// report so.
void RegisterExportWriter(TExportFormat format, TExportWriter write);
// The format that the file name's extension names; nullptr when none does.
const TExportFormatInfo* ExportFormatOfFile(const QString& fileName);
// Whether the set's list can be written in the format.
bool WritesList(const TExportFormatInfo& format, TColumnSet set);
// The format a list is written in when the file name names none it can be written in: the
// first the set can be written in.
const TExportFormatInfo& DefaultExportFormat(TColumnSet set);
// The formats the set's list can be written in, for a file dialog: "PDF (*.pdf);;CSV (*.csv)".
QString ExportDialogFilter(TColumnSet set);

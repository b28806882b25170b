#pragma once

#include "presentation/ColumnSets.h"

#include <QString>
#include <QStringView>

#include <span>

// The formats the program writes. Each is one entry of the table behind ExportFormats: the
// command line, the Convert dialog's file types and the help take their formats from it,
// and a test checks the manual page and README against it.
enum class TExportFormat : quint8 { Pdf, Csv, Xlsx, Json, Qif, Ofx, Journal, Beancount };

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
};

// Every format, the Convert dialog's default for each list first.
std::span<const TExportFormatInfo> ExportFormats();
const TExportFormatInfo& ExportFormatInfo(TExportFormat format);
// The format that the file name's extension names; nullptr when none does.
const TExportFormatInfo* ExportFormatOfFile(const QString& fileName);
// Whether the set's list can be written in the format.
bool WritesList(const TExportFormatInfo& format, TColumnSet set);
// The format a list is written in when the file name names none it can be written in: the
// first the set can be written in.
const TExportFormatInfo& DefaultExportFormat(TColumnSet set);
// The formats the set's list can be written in, for a file dialog: "PDF (*.pdf);;CSV (*.csv)".
QString ExportDialogFilter(TColumnSet set);

#pragma once

#include "output/ExportFormats.h"

#include <QString>

class TParsedFilePresenter;

// Every output of the program, for the window and the command line alike: the checked rows
// of one of the presenter's lists, in the order the list shows them, written in one of the
// formats of the format table. Nothing here talks to the user; the result says what happened.

struct TExportRequest
{
    TColumnSet Set = TColumnSet::Transactions;
    TExportFormat Format = TExportFormat::Csv;
    QString FileName;
    // The options of CSV files and workbooks.
    TTableOptions Table = {};
};

struct TExportResult
{
    bool Written = false;
    QString FileName = {};
    // When nothing was written: what the user is told, with the system's reason where there
    // is one ("Cannot save to this file: Permission denied").
    QString Message = {};
    // When the file was written without some of the rows, because its format cannot hold
    // them: what the user is told.
    QString LeftOut = {};
    // When the file was written with texts cut or changed to fit its format: what the user
    // is told.
    QString Note = {};
};

// Writes the file whole or not at all: an existing file is replaced only by a complete one.
TExportResult ExportList(TParsedFilePresenter& presenter, const TExportRequest& request);
// The same for a list of one's own, with the column sets that make its cells.
TExportResult ExportList(TItemListModel& list, const TColumnSets& columns,
                         const TExportRequest& request);

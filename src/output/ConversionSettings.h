#pragma once

#include "output/ExportJob.h"
#include "presentation/ColumnSets.h"
#include "presentation/FilePresenter.h"

class TStorage;

// The choices of reading and writing that the user keeps in the settings file: how files are
// loaded, the display formats of the cells and the options of the table-shaped formats, with
// the transaction columns the window shows. The window and the command line read them here
// alike, so that a statement converted with the same settings is read alike and gives the same
// bytes whichever of them wrote it.
struct TConversionSettings
{
    // The QIF date order: 0 "MM/DD/YYYY", 1 "DD/MM/YYYY", 2 "YYYY/MM/DD".
    int QifDateOrder = 0;
    bool QifDateOrderForWholeFile = true;
    bool SplitAmounts = false;
    bool SkipRepeats = true;
    TDisplayFormats Formats;
    // The formula guard and the byte order mark are preferences the user sets in the file,
    // with no control of their own; they are read only.
    TTableOptions Table;

    // systemDateOrder is the QIF date order that matches the system's short date format,
    // used when none is stored. A format that is stored empty keeps its default; stored
    // column names that head no column are passed over.
    void Read(const TStorage& storage, int systemDateOrder);
    // The choices that the window changes.
    void Write(TStorage& storage) const;

    TLoadRequest LoadRequest() const;
};

// The formats come into force in the column sets; one that cannot format anything gives way
// to its built-in default.
void ApplyDisplayFormats(TColumnSets& columns, const TDisplayFormats& formats);

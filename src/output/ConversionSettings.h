#pragma once

#include "output/ExportJob.h"
#include "presentation/ColumnSets.h"

class TStorage;

// What a conversion takes from the settings file: the display formats of the cells and the
// options of the table-shaped formats, with the transaction columns the window shows. The
// window and the command line read them here alike, so that a statement converted with the
// same settings gives the same bytes whichever of them wrote it.
struct TConversionSettings
{
    TDisplayFormats Formats;
    TTableOptions Table;
};

// A format that is stored empty keeps its default; stored column names that head no column
// are passed over, and the columns are those the window's table shows.
TConversionSettings ReadConversionSettings(const TStorage& storage);

// The formats come into force in the column sets; one that cannot format anything gives way
// to its built-in default.
void ApplyDisplayFormats(TColumnSets& columns, const TDisplayFormats& formats);

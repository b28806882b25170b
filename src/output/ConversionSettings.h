#pragma once

#include "output/ExportJob.h"
#include "presentation/ColumnChoice.h"
#include "presentation/FilePresenter.h"

class TStorage;

// Who converts: the window's Convert or the command line.
enum class TConverter { Window, CommandLine };

// The choices of reading and writing that the user keeps in the settings file. The window and
// the command line both turn them into their loads and exports here, so that a file is read
// and written alike from either.
struct TConversionSettings
{
    // The QIF date order: 0 "MM/DD/YYYY", 1 "DD/MM/YYYY", 2 "YYYY/MM/DD".
    int QifDateOrder = 0;
    bool QifDateOrderForWholeFile = true;
    bool SplitAmounts = false;
    bool SkipRepeats = true;
    bool AddRToReferences = false;
    bool CleanForQuotes = false;
    // Read only: preferences the user sets in the file, with no control of their own.
    bool FormulaGuard = true;
    bool ByteOrderMark = false;

    // systemDateOrder is the QIF date order that matches the system's short date format,
    // used when none is stored.
    void Read(const TStorage& storage, int systemDateOrder);
    // The choices that the window's controls change.
    void Write(TStorage& storage) const;

    TLoadRequest LoadRequest() const;
    // Clean to avoid quotes is the command line's choice alone: the window's Convert always
    // quotes.
    TTableOptions TableOptions(TConverter converter, const TColumnChoice& columns) const;
};

#pragma once

#include "model/ImportCallbacks.h"
#include "readers/LineSource.h"
#include "readers/LoadReport.h"
#include "readers/TextLines.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// Reads one file's lines into the model; the shape every reader has. Returns the number of
// transactions (and memorized transactions) read.
using TReadFunction = int (*)(TLineSource& lines, const QString& filename,
                              const TReaderCallbacks& callbacks, const TReaderOptions& options,
                              TLoadReport* report);

// One kind of statement file and its reader: a reader is one entry of this table. The
// extensions are written here once: the reader dispatch, the open dialog, the command line's
// help and the desktop's file types (checked by a test) all take them from it.
struct TFileKind
{
    // As users know the kind: "OFX", "QIF".
    QStringView Name;
    // Lower case, without the dot, in the order the program lists them; they match in any
    // letter case.
    std::span<const QStringView> Extensions;
    // A name without an extension, or with the tail of one of the extensions ("x.fx"), is
    // read by this reader as well.
    bool ReadsShortenedNames;
    // Whether the start of a file (its first lines, each ended by a line feed) shows this
    // kind, whatever the file is called: downloads are often named after the wrong kind.
    bool (*Recognises)(QStringView start);
    TReadFunction Read;
};

// Every extension of every kind, in that order ("ofx", "qfx", ...).
QStringList StatementExtensions();
// The kinds that have no extension of their own and are read by their content alone ("camt").
QStringList KindsReadByContent();
// The kind whose reader reads a file of that name, by the name's extension alone; nullptr
// when no reader fits.
const TFileKind* FileKindOf(const QString& fileName);
// The kind of the file: the one its first lines show, else the one its name does (lines
// start again at the first line afterwards).
const TFileKind* FileKindOf(TLineSource& lines, const QString& fileName);

// Runs the reader that fits the file (FileKindOf its lines and name). Returns the reader's
// result (the number of transactions), or 0 when no reader fits. What the reader had to
// guess goes to report, when given.
int ParseByFileKind(TLineSource& lines, const QString& filename, const TReaderCallbacks& callbacks,
                    const TReaderOptions& options = {}, TLoadReport* report = nullptr);
// Runs read over lines held in memory: for a reader's tests, fuzz targets and benchmarks.
int ParseStrings(TReadFunction read, const TTextLines& lines, const QString& filename,
                 const TReaderCallbacks& callbacks, const TReaderOptions& options = {},
                 TLoadReport* report = nullptr);

#pragma once

#include <QString>

// The names the main window proposes and the files its open dialog offers.

// The open dialog's filter: all statement kinds together first, then the QuickBooks Web
// Connect files alone, then every file; the two captions come translated.
QString OpenDialogFilter(const QString& statementFiles, const QString& allFiles);

// The files named in an open dialog's file box: one name, or several each between quotes
// ("a.qfx" "b.qif"), a relative one taken in folder. Names that are no files are kept, so
// that whoever asked for them can say so.
QStringList TypedFileNames(const QString& text, const QString& folder);

// name with its last extension (after the last "." of the last part) replaced by extension
// (with its dot); a name without one gets it appended.
QString ChangeFileExt(const QString& name, const QString& extension);

// The name the save dialog proposes for a report of the file shown in the file-name box:
// beside that file when the dialog has no file yet, otherwise the bare name in the folder of
// the last save. With no file shown, the name is "statement".
QString ProposedSaveName(const QString& shownFile, const QString& lastSave,
                         const QString& extension);

// The extensions that filters in Qt's notation offer, lower case, in order: "pdf" and "csv"
// of "PDF (*.pdf);;CSV (*.csv)".
QStringList FilterExtensions(const QString& filters);

// The name a save dialog gives back for the file type chosen in it: a name whose extension is
// that of one of the types offered stays as it is; any other gets the chosen type's, so that
// a file never has a type's content under another type's name.
QString NameForFileType(const QString& name, const QString& chosenFilter,
                        const QString& offeredFilters);

/*
 * Works out file names and dialog filters as plain text; apart from making typed names absolute,
 * it needs nothing but its arguments. FilterExtensions reads the extensions back out of a filter,
 * which lets NameForFileType compare a name with the types offered, and ProposedSaveName builds on
 * ChangeFileExt.
 */
#include "gui/MainFileNames.h"

#include "readers/ReaderDispatch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString OpenDialogFilter(const QString& statementFiles, const QString& allFiles)
{
    return statementFiles
           + u" (*.ofx *.qfx *.qbo *.ofc *.aso *.qif *.qmtf);;"
             u"QuickBooks (Web Connect) (*.qbo);;"_qs
           + allFiles + u" (*)"_qs;
}

QStringList TypedFileNames(const QString& text, const QString& folder)
{
    QStringList names;
    if (text.contains(u'"')) {
        // Every other piece stands between quotes.
        const QStringList pieces = text.split(u'"');
        // The text "a.qfx" "b.qif" splits into an empty piece, a.qfx, a space, b.qif and an empty
        // piece, so the names have the odd indexes.
        for (qsizetype i = 1; i < pieces.size(); i += 2) {
            if (!pieces[i].isEmpty())
                names.append(pieces[i]);
        }
    } else if (!text.trimmed().isEmpty()) {
        names.append(text);
    }
    const QDir base(folder);
    // An absolute name ignores the folder. Cleaning the path matters because ShowOpenDialog
    // compares these names as text with the dialog's own.
    for (QString& name : names)
        name = QDir::cleanPath(base.absoluteFilePath(name));
    return names;
}

QString ChangeFileExt(const QString& name, const QString& extension)
{
    // Without a slash this is 0. In "/a.b/c" it is 5 and the dot is at 2, so the dot belongs to
    // the folder and the extension is appended.
    const qsizetype lastPart = name.lastIndexOf(u'/') + 1;
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot >= lastPart ? name.left(dot) : name) + extension;
}

QString ProposedSaveName(const QString& shownFile, const QString& lastSave,
                         const QString& extension)
{
    const QString shown = shownFile.isEmpty() ? u"statement"_qs : shownFile;
    if (lastSave.isEmpty())
        return ChangeFileExt(shown, extension);
    const QString folder = QFileInfo(lastSave).path();
    return folder + u'/' + ChangeFileExt(QFileInfo(shown).fileName(), extension);
}

QStringList FilterExtensions(const QString& filters)
{
    static const QRegularExpression pattern(u"\\*\\.(\\w+)"_qs);
    QStringList extensions;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filters))
        extensions.append(match.captured(1).toLower());
    return extensions;
}

QString NameForFileType(const QString& name, const QString& chosenFilter,
                        const QString& offeredFilters)
{
    const QString extension = QFileInfo(name).suffix().toLower();
    const QStringList chosen = FilterExtensions(chosenFilter);
    // A filter such as "(*)" names no extension and changes nothing. With PDF chosen among PDF and
    // CSV, "may.csv" stays, while "may.qfx" becomes "may.qfx.pdf".
    if (chosen.isEmpty() || FilterExtensions(offeredFilters).contains(extension))
        return name;
    return name + u'.' + chosen.first();
}

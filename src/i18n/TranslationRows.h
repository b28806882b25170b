#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One row of the translation editor: one line of a language file.
struct TTranslationRow
{
    // False for section headers and empty lines, which are shown but never edited.
    bool IsEntry = false;
    // The key as written; empty for a row that is not an entry.
    QString Name;
    // What the left column shows: the reference language's text for the key (the row's own
    // text when the reference has none), or the whole line for a row that is not an entry.
    QString Original;
    // The translation, the only part the user edits.
    QString Value;
};

// The rows of a language text beside a reference text. A key's reference text is the
// first line with that key anywhere in the reference (keys compared without letter case).
QList<TTranslationRow> BuildTranslationRows(const QStringList& lines, const QStringList& reference);
// The lines to save: "key=translation" for entries, the line itself for the others.
QStringList TranslationRowLines(const QList<TTranslationRow>& rows);
// Saves the lines as a ".lng" file: UTF-8 with a byte-order mark, lines ending with CR LF.
// A failure leaves any previous file as it was; error gets the system's reason.
bool SaveLanguageLines(const QString& fileName, const QStringList& lines, QString* error = nullptr);

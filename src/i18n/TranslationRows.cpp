/*
 * Turns the lines of a language file into editor rows, pairs each entry with the reference
 * language's text, and turns rows back into lines and writes those to disk. Every input line gives
 * one row and every row gives one line, in the same order, so section headers and blank lines
 * survive the round trip.
 */
#include "i18n/TranslationRows.h"

#include "i18n/LanguageFile.h"
#include "platform/AtomicFileWriter.h"

#include <QHash>

namespace {

bool IsEntryLine(const QString& line)
{
    return !IsSectionHeader(line) && line.contains(u'=');
}

QHash<QString, QString> FirstTextPerKey(const QStringList& reference)
{
    QHash<QString, QString> texts;
    for (const QString& line : reference) {
        const QString key = EntryNameOf(line).toCaseFolded();
        // QHash::insert would replace an earlier text, so the contains test is what lets the first
        // of several equal keys win.
        if (IsEntryLine(line) && !texts.contains(key))
            texts.insert(key, EntryValueOf(line));
    }
    return texts;
}

} // namespace

QList<TTranslationRow> BuildTranslationRows(const QStringList& lines, const QStringList& reference)
{
    const QHash<QString, QString> referenceTexts = FirstTextPerKey(reference);
    QList<TTranslationRow> rows;
    rows.reserve(lines.size());
    for (const QString& line : lines) {
        if (!IsEntryLine(line)) {
            rows.append({false, QString(), line, QString()});
            continue;
        }
        // The split is at the first '=', so a translation may hold more of them: "Hint=a=b" gives
        // the name "Hint" and the value "a=b".
        const qsizetype equals = line.indexOf(u'=');
        TTranslationRow row{true, line.left(equals), QString(), line.mid(equals + 1)};
        row.Original = referenceTexts.value(EntryNameOf(line).toCaseFolded(), EntryValueOf(line));
        rows.append(row);
    }
    return rows;
}

QStringList TranslationRowLines(const QList<TTranslationRow>& rows)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const TTranslationRow& row : rows)
        lines << (row.IsEntry ? row.Name + u'=' + row.Value : row.Original);
    return lines;
}

bool SaveLanguageLines(const QString& fileName, const QStringList& lines, QString* error)
{
    TAtomicFileWriter writer(fileName);
    writer.Write("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        writer.Write(line.toUtf8());
        writer.Write("\r\n");
    }
    // The error text is read after Commit, so that a failure of the commit itself can show in it.
    const bool saved = writer.Commit();
    if (error)
        *error = writer.ErrorString();
    return saved;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text format of ".lng" files and of the built-in languages: UTF-8, one section per
// window ("[TfmMain]"), numbered entries ("10003=Browse").

// The name of the section that entries before the first header belong to.
inline constexpr QStringView DefaultSectionName = u"---default---";

struct TLanguageEntry
{
    // 0 for a key that is not a number in 0..65535; no window uses key 0.
    quint16 Key = 0;
    QString Value;
};

struct TLanguageSection
{
    QString Name;
    QStringList Entries;
};

// The lines of a language text: a UTF-8 byte-order mark is skipped; CR LF, a lone LF and a
// lone CR each end a line. Empty lines are kept, as the editor shows every line; NUL
// characters are dropped.
QStringList SplitLanguageText(const QByteArray& utf8);

// Any line holding "[" is a section header, because translated texts never need brackets.
bool IsSectionHeader(const QString& line);
// The text between the first "[" and the first "]" after it (or the end of the line).
QString SectionNameOf(const QString& header);
// Key and value around the first "=", each without surrounding blanks or control
// characters. A line without "=" gives key 0 and an empty value.
TLanguageEntry ParseLanguageEntry(const QString& line);
// Key and value as written, trimmed; the editor keeps keys as text.
QString EntryNameOf(const QString& line);
QString EntryValueOf(const QString& line);

// The sections in file order. Empty lines are skipped; a header followed by no entry is not
// recorded; entries before the first header form the section "---default---".
QList<TLanguageSection> ParseLanguageLines(const QStringList& lines);
// The entries of the first section with that name (letter case ignored), else those of
// "---default---", else none.
QStringList EntriesOfSection(const QList<TLanguageSection>& sections, const QString& name);

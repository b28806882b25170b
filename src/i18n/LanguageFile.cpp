/*
 * Turns the bytes of a language file into lines, lines into named sections, and single lines into
 * a numeric key with its value. The steps are separate, so a caller can stop at the raw lines.
 * Nothing here reports an error: malformed input ends up as key 0, an empty value or an empty
 * list.
 */
#include "i18n/LanguageFile.h"

#include "platform/TextRules.h"

namespace {

// Without the blanks and control characters that the files' editors leave around keys and
// values.
QString Trimmed(QStringView text)
{
    return TrimBlank(text).toString();
}

quint16 KeyOf(const QString& text)
{
    bool ok = false;
    const int key = text.toInt(&ok, 10);
    // "70000" and "-1" parse as integers but lie outside quint16; without the range check the cast
    // would wrap 70000 to 4464, a key that may belong to another text.
    return ok && key >= 0 && key <= 0xFFFF ? quint16(key) : 0;
}

} // namespace

QStringList SplitLanguageText(const QByteArray& utf8)
{
    QByteArrayView bytes(utf8);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // No text needs a NUL, which would cut a name short wherever it is passed on as C text
    // and reach CSV files as a byte that spreadsheets stumble on.
    const QString text = QString::fromUtf8(bytes).remove(QChar::Null);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line after each
        // line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line without a line end. "a\nb" and "a\nb\n" both give two lines, as a final
    // line end starts no further one.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

bool IsSectionHeader(const QString& line)
{
    return line.contains(u'[');
}

QString SectionNameOf(const QString& header)
{
    const qsizetype open = header.indexOf(u'[');
    Q_ASSERT(open >= 0);
    const qsizetype close = header.indexOf(u']', open + 1);
    return close < 0 ? header.mid(open + 1) : header.mid(open + 1, close - open - 1);
}

QString EntryNameOf(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    return Trimmed(equals < 0 ? QStringView(line) : QStringView(line).left(equals));
}

QString EntryValueOf(const QString& line)
{
    // Only the first "=" separates, so "10003=a=b" has the value "a=b".
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : Trimmed(QStringView(line).mid(equals + 1));
}

TLanguageEntry ParseLanguageEntry(const QString& line)
{
    if (!line.contains(u'='))
        return {};
    return {KeyOf(EntryNameOf(line)), EntryValueOf(line)};
}

QList<TLanguageSection> ParseLanguageLines(const QStringList& lines)
{
    QList<TLanguageSection> sections;
    QString sectionName = DefaultSectionName.toString();
    bool sectionOpen = false;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (IsSectionHeader(line)) {
            sectionName = SectionNameOf(line);
            sectionOpen = false;
            continue;
        }
        // A section is appended at its first entry, not at its header. A header that comes up
        // again later starts a second section of the same name, of which EntriesOfSection returns
        // only the first.
        if (!sectionOpen) {
            sections.append({sectionName, {}});
            sectionOpen = true;
        }
        sections.last().Entries << line;
    }
    return sections;
}

QStringList EntriesOfSection(const QList<TLanguageSection>& sections, const QString& name)
{
    const TLanguageSection* fallback = nullptr;
    for (const TLanguageSection& section : sections) {
        if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
            return section.Entries;
        // Only remembered, since a section with the wanted name may still follow.
        if (!fallback && section.Name == DefaultSectionName)
            fallback = &section;
    }
    return fallback ? fallback->Entries : QStringList();
}

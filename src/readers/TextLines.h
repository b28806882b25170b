#pragma once

#include <QString>

#include <vector>

// The line that starts at a position: where it ends (before its line break) and where the
// next line starts. Lines end at CR, LF and CR LF.
struct TLineSpan
{
    qsizetype End;
    qsizetype Next;
};
TLineSpan LineAt(QStringView text, qsizetype start);

// The lines of a decoded file, held as one text and the positions where lines start, so
// that a file of millions of lines costs one buffer rather than millions of strings.
class TTextLines
{
public:
    // Line starts are kept in 32 bits, half the memory of a file of millions of lines.
    static constexpr qsizetype MostCharacters = 0xFFFFFFFF;

    TTextLines() = default;
    // Splits at CR, LF and CR LF; a final line break does not start an empty line. The text
    // holds at most MostCharacters characters.
    explicit TTextLines(QString text);

    qsizetype Count() const { return qsizetype(FStarts.size()); }
    // Without its line break.
    QStringView Line(qsizetype index) const;
    // The text from a line's start to the end, line breaks and all.
    QStringView From(qsizetype index) const;
    const QString& Text() const { return FText; }

private:
    QString FText;
    std::vector<quint32> FStarts;
};

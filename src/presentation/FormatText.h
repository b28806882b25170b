#pragma once

#include <QString>

#include <vector>

// What the number and the date format notations share: quoted text copied as it stands, and
// a parsed format kept as a list of elements whose literal runs point into one text.

// With the opening quote at `pos`, appends the quoted characters to `text`, moves `pos` past
// the closing quote and returns True; an unclosed quote takes the rest of the format and
// returns False.
bool ReadQuotedText(QStringView format, qsizetype& pos, QString& text);

inline bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Marks the characters from `start` to the end of `text` as literal, joining them to a
// literal element just before (literal runs only ever grow the text at its end).
template <typename TElement>
void AddTextElement(std::vector<TElement>& elements, const QString& text, qsizetype start)
{
    constexpr auto literal = decltype(TElement::Kind)::Text;
    const qsizetype length = text.size() - start;
    if (length == 0)
        return;
    if (!elements.empty() && elements.back().Kind == literal) {
        elements.back().TextLength += length;
        return;
    }
    elements.push_back({literal, start, length});
}

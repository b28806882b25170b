#include "readers/TextLines.h"

#include "platform/TextRules.h"

TLineSpan LineAt(QStringView text, qsizetype start)
{
    const qsizetype end = FindEither(text, u'\r', u'\n', start);
    if (end < 0)
        return {text.size(), text.size()};
    const bool crlf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
    return {end, end + (crlf ? 2 : 1)};
}

TTextLines::TTextLines(QString text)
    : FText(std::move(text))
{
    const qsizetype size = FText.size();
    Q_ASSERT(size <= MostCharacters);
    // Room for lines of eight characters on average: what is never filled is never touched,
    // and growing a list of millions of starts would copy it again and again.
    FStarts.reserve(size_t(size / 8 + 1));
    for (qsizetype i = 0; i < size; i = LineAt(FText, i).Next)
        FStarts.push_back(quint32(i));
}

QStringView TTextLines::Line(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < Count());
    const qsizetype start = FStarts[size_t(index)];
    qsizetype end = index + 1 < Count() ? qsizetype(FStarts[size_t(index + 1)]) : FText.size();
    if (end > start && FText[end - 1] == u'\n')
        --end;
    if (end > start && FText[end - 1] == u'\r')
        --end;
    return QStringView(FText).mid(start, end - start);
}

QStringView TTextLines::From(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < Count());
    return QStringView(FText).sliced(FStarts[size_t(index)]);
}

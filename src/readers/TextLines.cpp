#include "readers/TextLines.h"

#include "platform/TextRules.h"

TTextLines::TTextLines(QString text)
    : FText(std::move(text))
{
    const char16_t* data = reinterpret_cast<const char16_t*>(FText.constData());
    const qsizetype size = FText.size();
    Q_ASSERT(size <= MostCharacters);
    // Room for lines of eight characters on average: what is never filled is never touched,
    // and growing a list of millions of starts would copy it again and again.
    FStarts.reserve(size_t(size / 8 + 1));
    qsizetype i = 0;
    while (i < size) {
        FStarts.push_back(quint32(i));
        i = FindEither(FText, u'\r', u'\n', i);
        if (i < 0)
            break;
        if (data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        ++i;
    }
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

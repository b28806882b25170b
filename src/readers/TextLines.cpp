#include "readers/TextLines.h"

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Where the first CR or LF at or after i stands; size without one. Eight characters are
// compared at once where the processor can: most of a statement's characters are in lines.
qsizetype LineBreakAt(const char16_t* data, qsizetype i, qsizetype size)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int found = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (found != 0)
            return i + std::countr_zero(unsigned(found)) / 2;
    }
#endif
    while (i < size && data[i] != u'\r' && data[i] != u'\n')
        ++i;
    return i;
}

} // namespace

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
        i = LineBreakAt(data, i, size);
        if (i < size && data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n')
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

#include "platform/TextRules.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

qsizetype FindEither(QStringView text, char16_t first, char16_t second, qsizetype from)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
#ifdef __SSE2__
    // Eight characters compared at once.
    const __m128i a = _mm_set1_epi16(short(first));
    const __m128i b = _mm_set1_epi16(short(second));
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, a), _mm_cmpeq_epi16(chunk, b)));
        if (found != 0)
            return i + std::countr_zero(unsigned(found)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == first || data[i] == second)
            return i;
    }
    return -1;
}

QStringView TrimBlank(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QStringView FirstLine(QStringView text)
{
    const qsizetype lineBreak = FindEither(text, u'\r', u'\n');
    return lineBreak < 0 ? text : text.first(lineBreak);
}

QString AsciiUpper(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}

bool AsciiUpperStartsWith(QStringView text, QStringView upperPrefix)
{
    if (text.size() < upperPrefix.size())
        return false;
    for (qsizetype i = 0; i < upperPrefix.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        if (upper != upperPrefix[i].unicode())
            return false;
    }
    return true;
}

bool AsciiUpperEquals(QStringView text, QStringView upperWord)
{
    return text.size() == upperWord.size() && AsciiUpperStartsWith(text, upperWord);
}

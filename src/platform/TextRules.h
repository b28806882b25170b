#pragma once

#include <QString>

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The text rules that statement-file handling shares: "blank" is every character up to
// and including U+0020, and upper-casing touches only the ASCII letters a to z.

inline bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// 0 to 9 only: statement files write their numbers in ASCII.
inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// No early exit, so that the compiler checks many units at once: writers ask it of every
// line.
inline bool IsAscii(QStringView text)
{
    const char16_t* units = text.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        all |= units[i];
    return all < 0x80;
}

// Both inline: statement readers call them for millions of short stretches, where the call
// costs as much as the work.
inline QStringView TrimBlank(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Where the first of two characters (the same one twice to look for one) stands at or after
// from; -1 without one. Brackets and line breaks are looked for in stretches so short that
// a call into the general search costs more than the search.
inline qsizetype FindEither(QStringView text, char16_t first, char16_t second, qsizetype from = 0)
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
// The text up to its first line break (CR or LF), or all of it.
QStringView FirstLine(QStringView text);
QString AsciiUpper(QStringView text);

// Whether AsciiUpper(text) begins with, or equals, an upper-case word; nothing is copied.
bool AsciiUpperStartsWith(QStringView text, QStringView upperPrefix);
bool AsciiUpperEquals(QStringView text, QStringView upperWord);

// Whether test holds for any line of text (parted by line feeds), each trimmed of blanks.
template <typename TTest>
bool AnyLine(QStringView text, TTest test)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (test(TrimBlank(text.sliced(start, end - start))))
            return true;
        start = end + 1;
    }
    return false;
}

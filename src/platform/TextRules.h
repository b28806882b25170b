#pragma once

#include <QString>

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

QStringView TrimBlank(QStringView text);
// Where the first of two characters (the same one twice to look for one) stands at or after
// from; -1 without one. Statement readers look for brackets and line breaks in millions of
// short stretches, where a call into the general search costs more than the search.
qsizetype FindEither(QStringView text, char16_t first, char16_t second, qsizetype from = 0);
// The text up to its first line break (CR or LF), or all of it.
QStringView FirstLine(QStringView text);
QString AsciiUpper(QStringView text);

// Whether AsciiUpper(text) begins with, or equals, an upper-case word; nothing is copied.
bool AsciiUpperStartsWith(QStringView text, QStringView upperPrefix);
bool AsciiUpperEquals(QStringView text, QStringView upperWord);

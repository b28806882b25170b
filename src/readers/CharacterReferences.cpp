#include "readers/CharacterReferences.h"

#include "platform/TextRules.h"

namespace {

struct TReference
{
    char32_t Character = 0;
    // Of the whole reference, from "&" to ";"; 0 when the text starts with none.
    qsizetype Length = 0;
};

struct TNamedReference
{
    QStringView UpperName; // with its ";"
    char16_t Character;
};

constexpr TNamedReference NamedReferences[] = {
    {u"AMP;", u'&'}, {u"LT;", u'<'}, {u"GT;", u'>'}, {u"QUOT;", u'"'}, {u"APOS;", u'\''},
};

// Enough for "10FFFF" and "1114111" with a leading zero or two; a longer run is no reference
// a statement writes, and the number cannot overflow.
constexpr qsizetype MostDigits = 8;

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// A character that text may hold: not NUL, not half of a surrogate pair, inside Unicode.
bool IsCharacter(char32_t c)
{
    return c != 0 && (c < 0xD800 || c > 0xDFFF) && c <= 0x10FFFF;
}

// text starts with "&#".
TReference NumericReference(QStringView text)
{
    qsizetype at = 2;
    const bool hex = at < text.size() && (text[at] == u'x' || text[at] == u'X');
    const int base = hex ? 16 : 10;
    at += hex ? 1 : 0;
    const qsizetype digits = at;
    char32_t character = 0;
    for (; at < text.size() && at - digits < MostDigits; ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0)
            break;
        character = character * base + char32_t(digit);
    }
    if (at == digits || at >= text.size() || text[at] != u';' || !IsCharacter(character))
        return {};
    return {character, at + 1};
}

// text starts with "&".
TReference ReferenceAt(QStringView text)
{
    if (text.size() > 1 && text[1] == u'#')
        return NumericReference(text);
    const QStringView name = text.sliced(1);
    for (const TNamedReference& named : NamedReferences) {
        if (AsciiUpperStartsWith(name, named.UpperName))
            return {named.Character, 1 + named.UpperName.size()};
    }
    return {};
}

void AppendCharacter(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

} // namespace

void AppendDecodingReferences(QString& out, QStringView text)
{
    // One pass that copies each character once, however many references there are.
    qsizetype start = 0;
    for (qsizetype at = FindEither(text, u'&', u'&'); at >= 0;
         at = FindEither(text, u'&', u'&', at)) {
        const TReference reference = ReferenceAt(text.sliced(at));
        if (reference.Length == 0) {
            ++at;
            continue;
        }
        out += text.sliced(start, at - start);
        AppendCharacter(out, reference.Character);
        start = at += reference.Length;
    }
    out += text.sliced(start);
}

/*
 * Cuts a text at its first line break, and upper-cases or compares text by the rule that only a to
 * z change; the comparisons fold one character at a time and need no copy.
 */
#include "platform/TextRules.h"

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
    // Checked first because the loop indexes text by the prefix's length.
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
    // Once the lengths are equal, a matching prefix is the whole text.
    return text.size() == upperWord.size() && AsciiUpperStartsWith(text, upperWord);
}

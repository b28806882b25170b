/*
 * Trims, cuts and upper-cases text; TrimBlank and FirstLine return views into the caller's
 * characters, which must outlive them, while AsciiUpper returns a new string.
 */
#include "recognize/TextRules.h"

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
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return text.first(i);
    }
    return text;
}

QString AsciiUpper(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        // Letters outside a to z stay as they are, so the length never changes.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}

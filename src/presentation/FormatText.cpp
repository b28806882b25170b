/*
 * Copies a quoted run with a single search for the next same quote, so a quote cannot be escaped.
 */
#include "presentation/FormatText.h"

bool ReadQuotedText(QStringView format, qsizetype& pos, QString& text)
{
    const QChar quote = format.at(pos);
    const qsizetype end = format.indexOf(quote, pos + 1);
    const qsizetype stop = end < 0 ? format.size() : end;
    text.append(format.mid(pos + 1, stop - pos - 1));
    pos = end < 0 ? format.size() : end + 1;
    return end >= 0;
}

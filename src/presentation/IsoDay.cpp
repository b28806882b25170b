/*
 * Checks the shape of the text with a pattern, then leaves it to TryEncodeDate whether the three
 * numbers make a day.
 */
#include "presentation/IsoDay.h"

#include <QRegularExpression>

std::optional<TDate> ParseIsoDay(const QString& text)
{
    static const QRegularExpression form(u"^(\\d{4})-(\\d{2})-(\\d{2})$"_qs);
    const QRegularExpressionMatch match = form.match(text);
    TDate day = 0;
    if (!match.hasMatch()
        || !TryEncodeDate(match.captured(1).toInt(), match.captured(2).toInt(),
                          match.captured(3).toInt(), day))
        return std::nullopt;
    return day;
}

#include "presentation/IsoDay.h"

#include <QRegularExpression>

QString IsoDay(TDate date)
{
    if (date == 0)
        return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    return u"%1-%2-%3"_qs.arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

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

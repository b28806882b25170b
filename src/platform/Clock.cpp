/*
 * Answers for the present moment through one replaceable source: Today and TodayDay derive from
 * Now, so they follow a substituted clock too.
 */
#include "platform/Clock.h"

namespace {

TClock::TSource& Source()
{
    static TClock::TSource source;
    return source;
}

} // namespace

QDateTime TClock::Now()
{
    return Source() ? Source()() : QDateTime::currentDateTime();
}

QDate TClock::Today()
{
    return Now().date();
}

TDate TClock::TodayDay()
{
    const QDate today = Today();
    TDate day = 0;
    TryEncodeDate(today.year(), today.month(), today.day(), day);
    return day;
}

void TClock::SetSource(TSource source)
{
    Source() = std::move(source);
}

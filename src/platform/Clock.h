#pragma once

#include "platform/DayNumbers.h"

#include <QDate>
#include <QDateTime>

#include <functional>

// "Now" and "today" for the whole program: the system clock, unless a test puts a clock of
// its own in its place. Everything that stamps or defaults a date asks here.
class TClock
{
public:
    using TSource = std::function<QDateTime()>;

    static QDateTime Now();
    static QDate Today();
    // Today as a day number, without a time of day.
    static TDate TodayDay();

    // An empty source brings back the system clock.
    static void SetSource(TSource source);
};

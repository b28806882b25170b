#pragma once

#include "platform/DayNumbers.h"

#include <optional>

// The days a list shows, both ends included. An end without a day is open: every day is a
// day, the one numbered 0 (1899-12-30) too, so none of them can stand for "no limit".
struct TDayRange
{
    std::optional<TDate> First = std::nullopt;
    std::optional<TDate> Last = std::nullopt;

    bool IsOpen() const { return !First && !Last; }
    // day is a whole day: a time of day does not take a transaction out of its day.
    bool Holds(TDate day) const { return (!First || day >= *First) && (!Last || day <= *Last); }
};

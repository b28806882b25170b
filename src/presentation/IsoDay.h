#pragma once

#include "platform/DayNumbers.h"

#include <QString>

#include <optional>

// Days as YYYY-MM-DD, the form of the command line's options, the window's day fields and
// the account table: the same in every locale.

// Empty for no date (0).
QString IsoDay(TDate date);
// The day of an exact YYYY-MM-DD text, or nothing.
std::optional<TDate> ParseIsoDay(const QString& text);

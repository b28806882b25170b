#pragma once

#include "platform/DayNumbers.h"

#include <QString>

#include <optional>

// The day of an exact YYYY-MM-DD text, the form of the command line's options and the
// window's day fields in every locale; nothing for any other text.
std::optional<TDate> ParseIsoDay(const QString& text);

#pragma once

#include "platform/DayNumbers.h"

#include <QString>

#include <functional>

class TStorage;

// The one report of a new installation to the maker: the application's name, its version,
// the flag "installed" and the operating system. Every failure is silent, and the post
// ends within PostFormTimeoutMs, so an offline start stays quick.
void SendInstallReport(const QString& url, const QString& appName, const QString& version);

// The first-start step of the window and of the quiet conversion: when settings hold no
// install day yet, stores today's day number, flushes the settings, then runs sendReport
// (when given, and unless the setting installreport is 0). The day is stored first, so the
// report goes out at most once per settings file, also when it fails.
void RunFirstStartStep(TStorage& settings, TDate today, const std::function<void()>& sendReport);

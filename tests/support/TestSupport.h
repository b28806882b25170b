#pragma once

#include "platform/DayNumbers.h"
#include "recognize/RegionalSettings.h"

#include <QDateTime>
#include <QString>

// What many tests need: day numbers, our fixture files, and scopes that put process-wide
// state (accounts, regional settings, the clock) back as they found it.

// The day number of a date; 0 for no date.
TDate Day(int year, int month, int day);
// The same at a time of day; dates read from free text carry 13:00 (DayAt13).
TDate DayAt(int year, int month, int day, int hour, int minute = 0);
TDate DayAt13(int year, int month, int day);

// A file of tests/data, e.g. Fixture(u"ofx/checking-sgml.ofx"_qs).
QString Fixture(const QString& name);

// Frees every account made while the scope lasts, with the transactions they hold.
class TScopedAccounts
{
public:
    TScopedAccounts();
    ~TScopedAccounts();
    TScopedAccounts(const TScopedAccounts&) = delete;
    TScopedAccounts& operator=(const TScopedAccounts&) = delete;

private:
    int FCountBefore;
};

// Regional settings in force while the scope lasts.
class TScopedRegionalSettings
{
public:
    explicit TScopedRegionalSettings(const TRegionalSettings& settings);
    ~TScopedRegionalSettings();
    TScopedRegionalSettings(const TScopedRegionalSettings&) = delete;
    TScopedRegionalSettings& operator=(const TScopedRegionalSettings&) = delete;

private:
    TRegionalSettings FBefore;
};

// A clock standing at now while the scope lasts; then the system clock again.
class TScopedClock
{
public:
    explicit TScopedClock(const QDateTime& now);
    ~TScopedClock();
    TScopedClock(const TScopedClock&) = delete;
    TScopedClock& operator=(const TScopedClock&) = delete;
};

/*
 * Makes day numbers and fixture paths, and holds scopes that change process-wide state. The
 * account and settings scopes note what they found when they start and go back to it at the end.
 * The clock scope notes nothing and just clears its source, so an inner one also ends an outer
 * one.
 */
#include "support/TestSupport.h"

#include "model/ParsedAccount.h"
#include "platform/Clock.h"

TDate Day(int year, int month, int day)
{
    TDate date = 0;
    TryEncodeDate(year, month, day, date);
    return date;
}

TDate DayAt(int year, int month, int day, int hour, int minute)
{
    TDate date = 0;
    TryEncodeDateTime(year, month, day, hour, minute, 0, 0, date);
    return date;
}

TDate DayAt13(int year, int month, int day)
{
    return DayAt(year, month, day, 13);
}

QString Fixture(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

TScopedAccounts::TScopedAccounts()
    : FCountBefore(ParsedAccountList::Count())
{
}

TScopedAccounts::~TScopedAccounts()
{
    // Deleting from the end spares the older accounts; the loop relies on each deletion shortening
    // the list.
    while (ParsedAccountList::Count() > FCountBefore)
        delete ParsedAccountList::Accounts().last();
}

TScopedRegionalSettings::TScopedRegionalSettings(const TRegionalSettings& settings)
    : FBefore(TRegionalSettings::Current())
{
    TRegionalSettings::SetCurrent(settings);
}

TScopedRegionalSettings::~TScopedRegionalSettings()
{
    TRegionalSettings::SetCurrent(FBefore);
}

TScopedClock::TScopedClock(const QDateTime& now)
{
    TClock::SetSource([now] { return now; });
}

TScopedClock::~TScopedClock()
{
    TClock::SetSource({});
}

#pragma once

#include <QString>

// The two steps that a freshly downloaded program runs in "setup" mode to put itself in
// place of the installed one.
class TSelfUpdater
{
public:
    // Replaces dest with source, keeping the old dest beside it as a backup ("name" becomes
    // "name_previous"). Needs administrator rights (effective user root); tries 4 times, a
    // second apart, while the old program may still be running.
    static bool CopyMe(const QString& source, const QString& dest);
    // Starts location after half a second, when it exists.
    static bool StartMe(const QString& location);
};

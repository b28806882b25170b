#pragma once

#include <QString>
#include <QStringList>

// The files an input pattern of the command line names: a file name, with or without a
// folder, whose last part may hold the wildcards "*" and "?". Matches come in the order
// the folder lists them (not sorted), hidden files included and folders left out.
QStringList ExpandInputPattern(const QString& pattern);

// The names in a wildcard pattern's folder that match it but whose bytes are not UTF-8:
// the folder listing above leaves them out, and no name we could give would open them.
// They come with U+FFFD in place of the bad bytes, for messages.
QStringList UnusableMatches(const QString& pattern);

// False for a name that holds U+FFFD: the system's bytes for it were not valid UTF-8, so
// the name would open or create another file than the one meant.
bool IsUsableFileName(const QString& name);

// "*" and "?" only: square brackets and other characters match themselves, as they do in
// the file names people type. Letter case does not count.
bool MatchesWildcard(QStringView name, QStringView pattern);

#pragma once

#include <QString>
#include <QStringList>

// The files an input pattern of the command line names: a file name, with or without a
// folder, whose last part may hold the wildcards "*" and "?". Matches come in the order
// the folder lists them (not sorted), hidden files included and folders left out.
QStringList ExpandInputPattern(const QString& pattern);

// "*" and "?" only: square brackets and other characters match themselves, as they do in
// the file names people type.
bool MatchesWildcard(QStringView name, QStringView pattern);

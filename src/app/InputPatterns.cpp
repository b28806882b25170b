/*
 * Turns a typed file pattern into names on disk. ExpandInputPattern lists the files to open and
 * UnusableMatches the names that cannot be used; both split off the folder the same way and test
 * only the last part with MatchesWildcard, so a wildcard in the folder part is not expanded.
 */
#include "app/InputPatterns.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

bool IsUsableFileName(const QString& name)
{
    return !name.contains(QChar::ReplacementCharacter);
}

namespace {

// Without regard to letter case, as the desktop's file dialogs and QDir's name filters
// match: "*.qfx" names STATEMENT.QFX too.
bool SameCharacter(QChar patternCharacter, QChar nameCharacter)
{
    return patternCharacter == nameCharacter
           || patternCharacter.toCaseFolded() == nameCharacter.toCaseFolded();
}

} // namespace

bool MatchesWildcard(QStringView name, QStringView pattern)
{
    // Greedy matching with one backtrack point: linear in practice, never exponential.
    qsizetype n = 0;
    qsizetype p = 0;
    // Where the last star met stands; while it is -1 there is nothing to go back to and a mismatch
    // is final.
    qsizetype starPattern = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || SameCharacter(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern >= 0) {
            // The star takes one more character and matching restarts behind it. With "*ab" and
            // "aab", "b" fails against the second "a", so the star takes the first "a" and "ab"
            // then matches.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing, so "a*" accepts "a"; another pattern character left
    // over means no match.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

namespace {

struct TPatternParts
{
    QString Folder; // with its trailing "/", or empty
    QString Name;
};

TPatternParts SplitPattern(const QString& pattern)
{
    const qsizetype slash = pattern.lastIndexOf(u'/');
    return {pattern.left(slash + 1), pattern.mid(slash + 1)};
}

bool HasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

} // namespace

QStringList ExpandInputPattern(const QString& pattern)
{
    const auto [folder, namePattern] = SplitPattern(pattern);
    if (namePattern.isEmpty())
        return {};
    if (!HasWildcards(namePattern))
        return QFileInfo(pattern).isFile() ? QStringList{pattern} : QStringList{};

    QStringList files;
    // Only the listing uses "."; the results keep the folder as typed, so "*.qif" gives "a.qif".
    QDirIterator entries(folder.isEmpty() ? u"."_qs : folder, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        // Regular files only: reading a pipe or device would wait forever.
        if (MatchesWildcard(name, namePattern) && entries.fileInfo().isFile())
            files.append(folder + name);
    }
    return files;
}

QStringList UnusableMatches(const QString& pattern)
{
    const auto [folder, namePattern] = SplitPattern(pattern);
    QStringList names;
    if (!HasWildcards(namePattern))
        return names;
    DIR* entries = ::opendir(QFile::encodeName(folder.isEmpty() ? u"."_qs : folder).constData());
    if (!entries)
        return names;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray raw(entry->d_name);
        const QString name = QFile::decodeName(raw);
        // A bad byte decodes to U+FFFD, which encodes to other bytes, so such a name does not
        // survive the round trip.
        if (QFile::encodeName(name) != raw && MatchesWildcard(name, namePattern))
            names.append(folder + name);
    }
    ::closedir(entries);
    return names;
}

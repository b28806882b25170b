#include "app/InputPatterns.h"

#include <QDirIterator>
#include <QFileInfo>

bool MatchesWildcard(QStringView name, QStringView pattern)
{
    // Greedy matching with one backtrack point: linear in practice, never exponential.
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starPattern = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern >= 0) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

QStringList ExpandInputPattern(const QString& pattern)
{
    const qsizetype slash = pattern.lastIndexOf(u'/');
    const QString folder = pattern.left(slash + 1);
    const QString namePattern = pattern.mid(slash + 1);
    if (namePattern.isEmpty())
        return {};
    if (!namePattern.contains(u'*') && !namePattern.contains(u'?'))
        return QFileInfo(pattern).isFile() ? QStringList{pattern} : QStringList{};

    QStringList files;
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

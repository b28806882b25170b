#pragma once

#include "update/ZipRecords.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// One entry of an archive: its central-directory header and its local header.
class TZipEntry
{
public:
    TZipEntry(const TCentralDirectoryFile& cdFile, const TLocalFile& lFile);

    const TCentralDirectoryFile& CdFile() const { return FCdFile; }
    const TLocalFile& LFile() const { return FLFile; }
    // The name as stored.
    const QString& FileName() const { return FCdFile.FFileName; }
    // The name with "/" for every "\", without a drive prefix and one leading "/".
    QString ZipFileName() const;
    bool IsFolder() const;
    // The low byte of the central directory's method decides the decoder.
    TCompressionMethod CompressionMethod() const;

private:
    TCentralDirectoryFile FCdFile;
    TLocalFile FLFile;
};

// The entries of an archive in central-directory order, found by name without regard to
// ASCII letter case or the direction of slashes. When two entries share a name, the name
// finds the later one; both stay reachable by index.
class TZipEntries
{
public:
    void Add(std::unique_ptr<TZipEntry> entry);

    qsizetype Count() const { return qsizetype(FIndexItem.size()); }
    const TZipEntry& Item(qsizetype index) const { return *FIndexItem[size_t(index)]; }
    // Null when no entry has that name.
    const TZipEntry* Find(const QString& fileName) const;
    bool Exists(const QString& fileName) const { return Find(fileName) != nullptr; }
    // The central directory's uncompressed size of the named entry, 0 when there is none.
    qint32 GetUncompressedSize(const QString& fileName) const;

private:
    QHash<QString, qsizetype> FNameIndex;
    std::vector<std::unique_ptr<TZipEntry>> FIndexItem;
};

// The name as stored names and asked-for names are both brought to before they are
// compared: "\" becomes "/", everything up to a ":/" after the first character goes (a
// drive such as "C:/"), then one leading "/".
QString NormalizeZipName(const QString& name);

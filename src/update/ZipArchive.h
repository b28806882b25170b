#pragma once

#include "update/ZipEntries.h"
#include "update/ZipRecords.h"

#include <QString>

#include <memory>

class QFile;
class QIODevice;

// Reads a ZIP archive: the entry index from its central directory, and the bytes of one
// entry, stored or deflated. Multi-disk archives, ZIP64, encryption and data descriptors
// are not handled. Hostile archives are read safely: every offset and size is checked
// against the file, and an entry yields no more than its announced size.
class TZipArchive
{
public:
    TZipArchive();
    ~TZipArchive();

    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    // Opens the file and reads its directory. Throws TZipError: "Cannot open file <name>",
    // or "Can't open zip archive" when the directory cannot be read.
    void OpenArchive(const QString& fileName);
    // The same on a stream open for reading that the caller owns and keeps alive.
    void OpenArchive(QIODevice* stream);

    const TZipEntries& ZipEntries() const { return FEntries; }

    // A new stream of the named entry's uncompressed bytes (see TZipEntryStream), or null
    // when no entry has that name. Throws TZipError for a folder entry ("Can't get the
    // stream for folder") and for a method other than stored and deflated ("Unsupported
    // compression method"). The stream reads from the archive: free it first.
    std::unique_ptr<QIODevice> OpenFile(const QString& fileName) const;

private:
    void ReadDirectory();
    qint64 FindEndOfCentralDirectory();
    TCentralDirectoryFile ReadCentralHeader();
    TLocalFile ReadLocalHeader(quint32 offset);
    QByteArray ReadBytes(qint64 count);
    void Seek(qint64 offset);

    QIODevice* FInputStream = nullptr;
    std::unique_ptr<QFile> FOwnedFile;
    TZipEntries FEntries;
};

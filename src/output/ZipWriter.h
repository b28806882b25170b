#pragma once

#include "platform/AtomicFileWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

// A piece of an archive entry, compressed on its own (raw deflate at the fastest level, ended
// on a byte boundary but not as the last block) so that two threads can each compress pieces
// of one entry and the pieces still join into one valid stream.
class TDeflatedPiece
{
public:
    TDeflatedPiece();
    ~TDeflatedPiece();
    TDeflatedPiece(const TDeflatedPiece&) = delete;
    TDeflatedPiece& operator=(const TDeflatedPiece&) = delete;

    // Compresses the blocks, one after the other, in place of what the piece held.
    void Deflate(const std::vector<QByteArray>& blocks);

    const QByteArray& Bytes() const { return FBytes; }
    quint32 Crc() const { return FCrc; }
    qint64 Size() const { return FSize; }

private:
    struct TStream;
    std::unique_ptr<TStream> FStream;
    QByteArray FBytes;
    quint32 FCrc = 0;
    qint64 FSize = 0;
};

// Writes a ZIP archive of deflated entries, whole or not at all (through TAtomicFileWriter).
// Entries are written as they come, their sizes after them, so no entry is held in memory.
// Times are left at the earliest a ZIP file holds, so the same content gives the same bytes.
// An archive that would need ZIP64 (an entry or the whole over 4 GB) is refused.
class TZipWriter
{
public:
    explicit TZipWriter(const QString& fileName);

    // An entry whose whole content is at hand.
    void AddEntry(QByteArrayView name, const QByteArray& content);

    // An entry given piece by piece.
    void BeginEntry(QByteArrayView name);
    void AddPiece(const TDeflatedPiece& piece);
    void EndEntry();

    // Writes the directory; true when the file now holds the whole archive.
    bool Commit();
    // Why the archive could not be written.
    QString ErrorString() const;

private:
    struct TEntry
    {
        QByteArray Name;
        quint32 Crc = 0;
        qint64 Compressed = 0;
        qint64 Size = 0;
        qint64 Offset = 0;
    };

    void Write(QByteArrayView bytes);
    bool Fits(qint64 value);

    TAtomicFileWriter FFile;
    std::vector<TEntry> FEntries;
    qint64 FWritten = 0;
    bool FTooLarge = false;
};

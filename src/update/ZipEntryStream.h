#pragma once

#include "update/ZipRecords.h"

#include <QByteArray>
#include <QIODevice>

#include <memory>

struct z_stream_s;

// The uncompressed bytes of one entry, read from its stored or raw-Deflate data. The entry
// is checked as it is read: it yields exactly the size that the central directory gives
// (Deflate output beyond it is never produced, so a Deflate bomb costs nothing), and after
// the last byte its CRC-32 must match the directory's. Data that is damaged, cut short or
// longer than announced, or a wrong CRC-32, makes the read fail (-1) with errorString()
// saying why, so a damaged archive never yields a complete file.
class TZipEntryStream : public QIODevice
{
    Q_OBJECT

public:
    // method is cmStored or cmDeflated; the stream owns source and is open for reading.
    TZipEntryStream(std::unique_ptr<QIODevice> source, TCompressionMethod method,
                    quint32 uncompressedSize, quint32 crc32);
    ~TZipEntryStream() override;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    qint64 ReadStored(char* data, qint64 maxSize);
    qint64 Inflate(char* data, qint64 maxSize);
    // Whether the Deflate data goes on beyond the announced size.
    bool InflatesMore();
    bool FillInput();
    qint64 Fail(const QString& reason);
    // Runs after the last announced byte: true when the entry is whole and sound.
    bool CheckEnd();

    std::unique_ptr<QIODevice> FSource;
    TCompressionMethod FMethod;
    quint32 FUncompressedSize;
    quint32 FCrc32;
    quint32 FProduced = 0;
    quint32 FRunningCrc;
    bool FFailed = false;
    bool FStreamEnded = false;
    std::unique_ptr<z_stream_s> FInflater;
    QByteArray FInput;
};

/*
 * Collects entries through Add and lays them out in one pass when Build is called. Each entry goes
 * into the archive as a local header, name and bytes, while its directory record grows in a second
 * buffer that is appended afterwards, followed by the end record. Overrides in an entry replace
 * single header fields and leave the rest computed from the data. Build changes no member, so it
 * can be called again after more entries are added.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <zlib.h>

// Writes ZIP archives byte by byte, so that a test can make exactly the archive it needs,
// including the damaged and hostile ones that no archiver writes.
class TZipBuilder
{
public:
    struct TEntry
    {
        QByteArray Name{};
        QByteArray Data{};
        // 0 stored, 8 deflated; the data is compressed here for 8.
        quint16 Method = 0;
        quint32 ExternalAttributes = 0;
        quint16 Flags = 0;
        // Values written into the headers instead of the true ones, when set.
        qint64 Crc32 = -1;
        // Any negative value means not set, so 0 is a real override. The 64-bit type leaves the
        // whole unsigned 32-bit range free for false values.
        qint64 UncompressedSize = -1;
        // Changes the local header only; the directory record still carries the true stored size,
        // so the two can be made to disagree.
        qint64 LocalCompressedSize = -1;
        // Overrides the compressed bytes (for corrupt Deflate data).
        QByteArray RawData{};
        QByteArray LocalSignature = "PK\x03\x04";
    };

    static QByteArray RawDeflate(const QByteArray& data)
    {
        z_stream z{};
        // Negative window bits make zlib leave out its own header and checksum trailer, since ZIP
        // entries hold the bare Deflate stream.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the worst-case size for these settings, so the single Z_FINISH call
        // below has room to complete.
        QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(qsizetype(z.total_out));
        deflateEnd(&z);
        return out;
    }

    static quint32 Crc32(const QByteArray& data)
    {
        return quint32(
            crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    }

    TZipBuilder& Add(const TEntry& entry)
    {
        FEntries << entry;
        return *this;
    }

    TZipBuilder& Add(const QByteArray& name, const QByteArray& data, quint16 method = 0)
    {
        TEntry entry;
        entry.Name = name;
        entry.Data = data;
        entry.Method = method;
        return Add(entry);
    }

    QByteArray Build(const QByteArray& comment = QByteArray(),
                     const QByteArray& endSignature = "PK\x05\x06") const
    {
        QByteArray archive;
        QByteArray central;
        for (const TEntry& entry : FEntries) {
            // Tests for null, not for empty: a RawData set to "" stores no bytes at all, while an
            // untouched one falls through to Data. RawData is written as given, whatever Method
            // says.
            const QByteArray stored = !entry.RawData.isNull() ? entry.RawData
                                      : entry.Method == 8     ? RawDeflate(entry.Data)
                                                              : entry.Data;
            // The checksum and the uncompressed size come from Data even when RawData supplies the
            // stored bytes.
            const quint32 crc = entry.Crc32 >= 0 ? quint32(entry.Crc32) : Crc32(entry.Data);
            const quint32 size = entry.UncompressedSize >= 0 ? quint32(entry.UncompressedSize)
                                                             : quint32(entry.Data.size());
            const quint32 localCompressed = entry.LocalCompressedSize >= 0
                                                ? quint32(entry.LocalCompressedSize)
                                                : quint32(stored.size());
            // Must be taken before the local header is appended, as the directory record points to
            // the header's start. With a first entry named "a" that stores "hi", the header takes
            // 30 bytes, the name 1 and the data 2, so the second entry gets offset 33.
            const quint32 offset = quint32(archive.size());

            archive += entry.LocalSignature;
            Put16(archive, 20);
            Put16(archive, entry.Flags);
            Put16(archive, entry.Method);
            // One 32-bit zero fills both the time and the date field.
            Put32(archive, 0);
            Put32(archive, crc);
            Put32(archive, localCompressed);
            Put32(archive, size);
            Put16(archive, quint16(entry.Name.size()));
            Put16(archive, 0);
            archive += entry.Name;
            archive += stored;

            central += "PK\x01\x02";
            Put16(central, 20);
            Put16(central, 20);
            Put16(central, entry.Flags);
            Put16(central, entry.Method);
            Put32(central, 0);
            Put32(central, crc);
            Put32(central, quint32(stored.size()));
            Put32(central, size);
            Put16(central, quint16(entry.Name.size()));
            // These four zeros are the extra field length, the comment length, the disk number and
            // the internal attributes.
            Put16(central, 0);
            Put16(central, 0);
            Put16(central, 0);
            Put16(central, 0);
            Put32(central, entry.ExternalAttributes);
            Put32(central, offset);
            central += entry.Name;
        }
        const quint32 centralOffset = quint32(archive.size());
        archive += central;
        archive += endSignature;
        Put16(archive, 0);
        Put16(archive, 0);
        // The entry count is written twice, for this disk and for the whole archive.
        Put16(archive, quint16(FEntries.size()));
        Put16(archive, quint16(FEntries.size()));
        Put32(archive, quint32(central.size()));
        Put32(archive, centralOffset);
        Put16(archive, quint16(comment.size()));
        archive += comment;
        return archive;
    }

private:
    static void Put16(QByteArray& out, quint16 value)
    {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    }

    static void Put32(QByteArray& out, quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    }

    QList<TEntry> FEntries;
};

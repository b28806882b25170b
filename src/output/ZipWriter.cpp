#include "output/ZipWriter.h"

#include "update/ZipRecords.h"

#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace {

// Version 2.0 of the application note: deflate, data descriptors.
constexpr quint16 VersionNeeded = 20;
// Sizes and the CRC follow the entry's data, in a data descriptor.
constexpr quint16 SizesAfterData = 0x0008;
// 1 January 1980, 00:00: the earliest a ZIP file can say.
constexpr quint16 EarliestTime = 0;
constexpr quint16 EarliestDate = (1 << 5) | 1;
constexpr char DataDescriptorSignature[] = "PK\x07\x08";
// A last deflate block that holds nothing (fixed codes, end of block at once): it ends a
// stream whose pieces each stopped short of a last block.
constexpr char LastEmptyBlock[] = {'\x03', '\x00'};

// Little-endian fields, appended as the records of the application note lay them out.
class TRecord
{
public:
    explicit TRecord(const char* signature) { FBytes.append(signature, 4); }
    TRecord& U16(quint16 value) { return Append(value); }
    TRecord& U32(quint32 value) { return Append(value); }
    TRecord& Bytes(QByteArrayView bytes)
    {
        FBytes.append(bytes);
        return *this;
    }
    const QByteArray& Done() const { return FBytes; }

private:
    template <typename T>
    TRecord& Append(T value)
    {
        const T little = qToLittleEndian(value);
        FBytes.append(reinterpret_cast<const char*>(&little), sizeof little);
        return *this;
    }

    QByteArray FBytes;
};

} // namespace

struct TDeflatedPiece::TStream
{
    TStream()
    {
        // Raw deflate (no zlib header), as ZIP entries hold it.
        const int result = deflateInit2(&Z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        Q_ASSERT(result == Z_OK);
    }
    ~TStream() { deflateEnd(&Z); }
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    z_stream Z{};
};

TDeflatedPiece::TDeflatedPiece()
    : FStream(std::make_unique<TStream>())
{
}

TDeflatedPiece::~TDeflatedPiece() = default;

void TDeflatedPiece::Deflate(const std::vector<QByteArray>& blocks)
{
    z_stream& z = FStream->Z;
    deflateReset(&z);
    FBytes.resize(0);
    FCrc = crc32_z(0, nullptr, 0);
    FSize = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QByteArray& block = blocks[i];
        FCrc = crc32_z(FCrc, reinterpret_cast<const Bytef*>(block.constData()), block.size());
        FSize += block.size();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData()));
        z.avail_in = uInt(block.size());
        const int flush = i + 1 == blocks.size() ? Z_SYNC_FLUSH : Z_NO_FLUSH;
        do {
            const qsizetype at = FBytes.size();
            // Room for what this block may become, and the flush's marker.
            FBytes.resize(at + qsizetype(deflateBound(&z, z.avail_in)) + 16);
            z.next_out = reinterpret_cast<Bytef*>(FBytes.data() + at);
            z.avail_out = uInt(FBytes.size() - at);
            const int result = deflate(&z, flush);
            Q_ASSERT(result == Z_OK || result == Z_BUF_ERROR);
            FBytes.resize(FBytes.size() - qsizetype(z.avail_out));
        } while (z.avail_in > 0 || z.avail_out == 0);
    }
}

TZipWriter::TZipWriter(const QString& fileName)
    : FFile(fileName)
{
}

void TZipWriter::AddEntry(QByteArrayView name, const QByteArray& content)
{
    TDeflatedPiece piece;
    piece.Deflate({content});
    BeginEntry(name);
    AddPiece(piece);
    EndEntry();
}

void TZipWriter::BeginEntry(QByteArrayView name)
{
    FEntries.push_back({.Name = name.toByteArray(), .Offset = FWritten});
    Write(TRecord(TLocalFile::Signature)
              .U16(VersionNeeded)
              .U16(SizesAfterData)
              .U16(cmDeflated)
              .U16(EarliestTime)
              .U16(EarliestDate)
              .U32(0) // CRC, compressed and uncompressed size: in the data descriptor
              .U32(0)
              .U32(0)
              .U16(quint16(name.size()))
              .U16(0) // no extra field
              .Bytes(name)
              .Done());
}

void TZipWriter::AddPiece(const TDeflatedPiece& piece)
{
    Q_ASSERT(!FEntries.empty());
    TEntry& entry = FEntries.back();
    entry.Crc = entry.Size == 0 ? piece.Crc()
                                : quint32(crc32_combine64(entry.Crc, piece.Crc(), piece.Size()));
    entry.Size += piece.Size();
    entry.Compressed += piece.Bytes().size();
    Write(piece.Bytes());
}

void TZipWriter::EndEntry()
{
    Q_ASSERT(!FEntries.empty());
    TEntry& entry = FEntries.back();
    Write(QByteArrayView(LastEmptyBlock, sizeof LastEmptyBlock));
    entry.Compressed += qsizetype(sizeof LastEmptyBlock);
    Fits(entry.Size); // what was written, and so the offsets, are kept in bounds by Write
    Write(TRecord(DataDescriptorSignature)
              .U32(entry.Crc)
              .U32(quint32(entry.Compressed))
              .U32(quint32(entry.Size))
              .Done());
}

bool TZipWriter::Commit()
{
    const qint64 directoryStart = FWritten;
    for (const TEntry& entry : FEntries)
        Write(TRecord(TCentralDirectoryFile::Signature)
                  .U16(VersionNeeded) // made by: MS-DOS attributes, version 2.0
                  .U16(VersionNeeded)
                  .U16(SizesAfterData)
                  .U16(cmDeflated)
                  .U16(EarliestTime)
                  .U16(EarliestDate)
                  .U32(entry.Crc)
                  .U32(quint32(entry.Compressed))
                  .U32(quint32(entry.Size))
                  .U16(quint16(entry.Name.size()))
                  .U16(0) // no extra field, comment, disk number, attributes
                  .U16(0)
                  .U16(0)
                  .U16(0)
                  .U32(0)
                  .U32(quint32(entry.Offset))
                  .Bytes(entry.Name)
                  .Done());
    Write(TRecord(TEndOfCentralDirectoryRecord::Signature)
              .U16(0) // this disk, the disk of the directory
              .U16(0)
              .U16(quint16(FEntries.size()))
              .U16(quint16(FEntries.size()))
              .U32(quint32(FWritten - directoryStart))
              .U32(quint32(directoryStart))
              .U16(0) // no comment
              .Done());
    return !FTooLarge && FFile.Commit();
}

QString TZipWriter::ErrorString() const
{
    if (FTooLarge)
        return u"the file would be over 4 GB"_qs;
    return FFile.ErrorString();
}

void TZipWriter::Write(QByteArrayView bytes)
{
    if (!Fits(FWritten + bytes.size()))
        return;
    FFile.Write(bytes);
    FWritten += bytes.size();
}

// Without ZIP64 a size or an offset takes 32 bits.
bool TZipWriter::Fits(qint64 value)
{
    if (value >= qint64(std::numeric_limits<quint32>::max()))
        FTooLarge = true;
    return !FTooLarge;
}

/*
 * Picks the fields of the ZIP records out of raw bytes at fixed offsets, counted from the start of
 * the signature. TZipArchive decodes the end record first, then the central headers it points to,
 * then the local header of each. Names and extra fields follow the fixed part, so only their
 * lengths are decoded here.
 */
#include "update/ZipRecords.h"

#include "platform/TextDecoding.h"

#include <QtEndian>

namespace {

quint16 Word(QByteArrayView bytes, qsizetype offset)
{
    // Works on any host byte order and alignment: the bytes 34 12 give 0x1234. The offset is not
    // checked, so callers must stay inside the record.
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

quint32 DoubleWord(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

} // namespace

void TEndOfCentralDirectoryRecord::Decode(QByteArrayView bytes)
{
    // The signature is asserted rather than reported, because FindEndOfCentralDirectory has
    // already located it.
    Q_ASSERT(bytes.size() >= FixedSize && bytes.startsWith(Signature));
    FDiskNumber = Word(bytes, 4);
    FStartDisk = Word(bytes, 6);
    FThisDiskEntries = Word(bytes, 8);
    FTotalEntries = Word(bytes, 10);
    FSizeOfCD = DoubleWord(bytes, 12);
    FOffsetOfStartCD = DoubleWord(bytes, 16);
    FCommentLen = Word(bytes, 20);
}

bool TCentralDirectoryFile::Decode(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= FixedSize);
    // On a mismatch the fields stay untouched, and TZipArchive rejects the archive.
    if (!bytes.startsWith(Signature))
        return false;
    FVersionMadeBy = Word(bytes, 4);
    FVersionNeededToExtract = Word(bytes, 6);
    FGeneralPurposeBitFlags = Word(bytes, 8);
    FCompressionMethod = Word(bytes, 10);
    FLastmodFileTimeDate = DoubleWord(bytes, 12);
    FCrc32 = DoubleWord(bytes, 16);
    FCompressedSize = DoubleWord(bytes, 20);
    FUnCompressedSize = DoubleWord(bytes, 24);
    FFileNameLength = Word(bytes, 28);
    FExtraFieldLength = Word(bytes, 30);
    FFileCommentLength = Word(bytes, 32);
    FDiscNumberStart = Word(bytes, 34);
    FInternalFileAttributes = Word(bytes, 36);
    FExternalFileAttributes = DoubleWord(bytes, 38);
    FRelativeOffsetOfLocalHeader = DoubleWord(bytes, 42);
    return true;
}

bool TLocalFile::Decode(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= FixedSize);
    if (!bytes.startsWith(Signature))
        return false;
    FVersionNeededToExtract = Word(bytes, 4);
    FGeneralPurposeBitFlags = Word(bytes, 6);
    FCompressionMethod = Word(bytes, 8);
    FLastModFileTimeDate = DoubleWord(bytes, 10);
    FCrc32 = DoubleWord(bytes, 14);
    // This size, not the central directory's, is checked against the file and bounds the entry's
    // data in OpenFile.
    FCompressedSize = DoubleWord(bytes, 18);
    FUncompressedSize = DoubleWord(bytes, 22);
    // A header at offset 100 with a 9-byte name and no extra field puts the data at 100 + 30 + 9 =
    // 139.
    FFilenameLength = Word(bytes, 26);
    FExtrafieldLength = Word(bytes, 28);
    return true;
}

QString DecodeZipName(QByteArrayView bytes)
{
    return DecodeAnsiText(bytes);
}

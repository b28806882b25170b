#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The fixed records of a ZIP file (PKWARE's application note), decoded from their
// little-endian bytes. Decoding checks nothing but the signature; the archive decides what
// the values may be.

// The method numbers of the application note; only stored and deflated entries can be read.
enum TCompressionMethod : quint8 {
    cmStored = 0,
    cmShrunk = 1,
    cmReduced1 = 2,
    cmReduced2 = 3,
    cmReduced3 = 4,
    cmReduced4 = 5,
    cmImploded = 6,
    cmTokenizingReserved = 7,
    cmDeflated = 8,
    cmDeflated64 = 9,
    cmDCLImploding = 10,
    cmPKWAREReserved = 11,
};

struct TEndOfCentralDirectoryRecord
{
    static constexpr char Signature[] = "PK\x05\x06";
    static constexpr qsizetype FixedSize = 22;

    quint16 FDiskNumber = 0;
    quint16 FStartDisk = 0;
    quint16 FThisDiskEntries = 0;
    quint16 FTotalEntries = 0;
    quint32 FSizeOfCD = 0;
    quint32 FOffsetOfStartCD = 0;
    quint16 FCommentLen = 0;

    // bytes holds at least FixedSize bytes and starts with the signature.
    void Decode(QByteArrayView bytes);
};

struct TCentralDirectoryFile
{
    static constexpr char Signature[] = "PK\x01\x02";
    static constexpr qsizetype FixedSize = 46;
    // The MS-DOS directory attribute in the low byte of the external attributes.
    static constexpr quint32 FolderAttribute = 0x10;

    quint16 FVersionMadeBy = 0;
    quint16 FVersionNeededToExtract = 0;
    quint16 FGeneralPurposeBitFlags = 0;
    quint16 FCompressionMethod = 0;
    quint32 FLastmodFileTimeDate = 0;
    quint32 FCrc32 = 0;
    quint32 FCompressedSize = 0;
    quint32 FUnCompressedSize = 0;
    quint16 FFileNameLength = 0;
    quint16 FExtraFieldLength = 0;
    quint16 FFileCommentLength = 0;
    quint16 FDiscNumberStart = 0;
    quint16 FInternalFileAttributes = 0;
    quint32 FExternalFileAttributes = 0;
    quint32 FRelativeOffsetOfLocalHeader = 0;
    QString FFileName;

    // False when bytes (FixedSize of them) do not start with the signature.
    bool Decode(QByteArrayView bytes);
};

struct TLocalFile
{
    static constexpr char Signature[] = "PK\x03\x04";
    static constexpr qsizetype FixedSize = 30;

    quint16 FVersionNeededToExtract = 0;
    quint16 FGeneralPurposeBitFlags = 0;
    quint16 FCompressionMethod = 0;
    quint32 FLastModFileTimeDate = 0;
    quint32 FCrc32 = 0;
    quint32 FCompressedSize = 0;
    quint32 FUncompressedSize = 0;
    quint16 FFilenameLength = 0;
    quint16 FExtrafieldLength = 0;
    QString FFileName;
    // Where the entry's data starts in the archive: the header's offset, its fixed part,
    // the name and the extra field.
    qint64 FOffset = 0;

    qint64 DataOffset() const { return FOffset; }
    // False when bytes (FixedSize of them) do not start with the signature.
    bool Decode(QByteArrayView bytes);
};

// Stored names are decoded as the rest of the program decodes text without a byte-order
// mark, whatever the entry's language-encoding flag says.
QString DecodeZipName(QByteArrayView bytes);

#include "update/ZipArchive.h"

#include "update/ZipEntryStream.h"
#include "update/ZipError.h"
#include "update/ZipSubStream.h"

#include <QFile>

#include <vector>

namespace {

// The end record is followed by its comment, at most 65535 bytes.
constexpr qint64 EndRecordSearchSize = TEndOfCentralDirectoryRecord::FixedSize + 65535;

// Thrown inside the parse; OpenArchive turns it into the one message for a bad archive.
struct TBadArchive
{
};

} // namespace

TZipArchive::TZipArchive() = default;
TZipArchive::~TZipArchive() = default;

void TZipArchive::OpenArchive(const QString& fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw TZipError(u"Cannot open file %1"_qs.arg(fileName));
    FOwnedFile = std::move(file);
    OpenArchive(FOwnedFile.get());
}

void TZipArchive::OpenArchive(QIODevice* stream)
{
    Q_ASSERT(stream && stream->isOpen() && !stream->isSequential());
    FInputStream = stream;
    FEntries = TZipEntries();
    try {
        ReadDirectory();
    } catch (const TBadArchive&) {
        FEntries = TZipEntries();
        throw TZipError(u"Can't open zip archive"_qs);
    }
}

void TZipArchive::ReadDirectory()
{
    Seek(FindEndOfCentralDirectory());
    TEndOfCentralDirectoryRecord end;
    end.Decode(ReadBytes(TEndOfCentralDirectoryRecord::FixedSize));

    Seek(end.FOffsetOfStartCD);
    std::vector<TCentralDirectoryFile> headers;
    // No room is set aside ahead: the count is the archive's word, not yet borne out.
    for (int i = 0; i < end.FTotalEntries; ++i)
        headers.push_back(ReadCentralHeader()); // NOLINT(performance-inefficient-vector-operation)
    for (const TCentralDirectoryFile& header : headers)
        FEntries.Add(std::make_unique<TZipEntry>(
            header, ReadLocalHeader(header.FRelativeOffsetOfLocalHeader)));
}

// The signature nearest the end of the file that still leaves room for the whole record.
qint64 TZipArchive::FindEndOfCentralDirectory()
{
    const qint64 size = FInputStream->size();
    if (size <= TEndOfCentralDirectoryRecord::FixedSize)
        throw TBadArchive();
    const qint64 searched = qMin(size, EndRecordSearchSize);
    Seek(size - searched);
    const QByteArray tail = ReadBytes(searched);
    const qsizetype found = tail.lastIndexOf(TEndOfCentralDirectoryRecord::Signature,
                                             tail.size() - TEndOfCentralDirectoryRecord::FixedSize);
    if (found < 0)
        throw TBadArchive();
    return size - searched + found;
}

TCentralDirectoryFile TZipArchive::ReadCentralHeader()
{
    TCentralDirectoryFile header;
    if (!header.Decode(ReadBytes(TCentralDirectoryFile::FixedSize)))
        throw TBadArchive();
    header.FFileName = DecodeZipName(ReadBytes(header.FFileNameLength));
    Seek(FInputStream->pos() + header.FExtraFieldLength + header.FFileCommentLength);
    return header;
}

// The local header's name is not kept: only the central directory's name counts, and
// entries may share one local header, whose name would then be held once per entry.
TLocalFile TZipArchive::ReadLocalHeader(quint32 offset)
{
    Seek(offset);
    TLocalFile header;
    if (!header.Decode(ReadBytes(TLocalFile::FixedSize)))
        throw TBadArchive();
    header.FOffset =
        qint64(offset) + TLocalFile::FixedSize + header.FFilenameLength + header.FExtrafieldLength;
    if (header.FOffset + header.FCompressedSize > FInputStream->size())
        throw TBadArchive();
    return header;
}

QByteArray TZipArchive::ReadBytes(qint64 count)
{
    if (count > FInputStream->size() - FInputStream->pos())
        throw TBadArchive();
    QByteArray bytes = FInputStream->read(count);
    if (bytes.size() != count)
        throw TBadArchive();
    return bytes;
}

void TZipArchive::Seek(qint64 offset)
{
    if (offset > FInputStream->size() || !FInputStream->seek(offset))
        throw TBadArchive();
}

std::unique_ptr<QIODevice> TZipArchive::OpenFile(const QString& fileName) const
{
    const TZipEntry* entry = FEntries.Find(fileName);
    if (!entry)
        return nullptr;
    if (entry->IsFolder())
        throw TZipError(u"Can't get the stream for folder"_qs);
    const TCompressionMethod method = entry->CompressionMethod();
    if (method != cmStored && method != cmDeflated)
        throw TZipError(u"Unsupported compression method"_qs);
    auto data = std::make_unique<TZipSubStream>(FInputStream, entry->LFile().DataOffset(),
                                                entry->LFile().FCompressedSize);
    return std::make_unique<TZipEntryStream>(
        std::move(data), method, entry->CdFile().FUnCompressedSize, entry->CdFile().FCrc32);
}

#include "update/ZipArchive.h"
#include "update/ZipError.h"

#include <QBuffer>

#include <cstdint>

namespace {

// Enough to pass the end of any entry a small input can honestly hold, while a Deflate
// bomb that announces gigabytes still ends quickly.
constexpr qint64 ReadLimit = 4 << 20;

void ReadEntry(const TZipArchive& archive, const TZipEntry& entry)
{
    const std::unique_ptr<QIODevice> stream = archive.OpenFile(entry.FileName());
    if (!stream)
        __builtin_trap();
    char buffer[65536];
    qint64 total = 0;
    qint64 count = 0;
    while (total < ReadLimit && (count = stream->read(buffer, sizeof buffer)) > 0)
        total += count;
    // An entry never yields more than the central directory announces.
    if (total > qint64(archive.ZipEntries().Find(entry.FileName())->CdFile().FUnCompressedSize))
        __builtin_trap();
}

} // namespace

// Opens the input as an archive and reads every entry that a name finds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TZipArchive archive;
    try {
        archive.OpenArchive(&buffer);
    } catch (const TZipError&) {
        return 0;
    }
    const TZipEntries& entries = archive.ZipEntries();
    for (qsizetype i = 0; i < entries.Count(); ++i) {
        try {
            ReadEntry(archive, entries.Item(i));
        } catch (const TZipError&) {
        }
    }
    return 0;
}

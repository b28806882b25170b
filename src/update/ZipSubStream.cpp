/*
 * Maps positions in the window to offset plus position in the base stream. QIODevice keeps the
 * window's own position, and readData translates it at each read.
 */
#include "update/ZipSubStream.h"

TZipSubStream::TZipSubStream(QIODevice* baseStream, qint64 offset, qint64 size)
    : FBaseStream(baseStream),
      FOffset(offset),
      FSize(size)
{
    Q_ASSERT(baseStream && offset >= 0 && size >= 0);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool TZipSubStream::seek(qint64 pos)
{
    if (pos < 0) {
        setErrorString(u"negative position"_qs);
        return false;
    }
    if (pos > FSize) {
        setErrorString(u"invalid position"_qs);
        return false;
    }
    // Only the window's position changes here; the base stream moves at the next read.
    return QIODevice::seek(pos);
}

qint64 TZipSubStream::readData(char* data, qint64 maxSize)
{
    // In a window of 100 bytes at position 90, a request for 64 gives 10; at position 100 it gives
    // 0, the end.
    const qint64 count = qMin(maxSize, FSize - pos());
    if (count <= 0)
        return 0;
    if (!FBaseStream->seek(FOffset + pos()))
        return -1;
    return FBaseStream->read(data, count);
}

qint64 TZipSubStream::writeData(const char*, qint64)
{
    setErrorString(u"Unsupported feature"_qs);
    return -1;
}

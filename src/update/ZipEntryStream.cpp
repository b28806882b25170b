/*
 * Produces an entry's bytes on demand: readData copies or inflates a piece, then updates the
 * running CRC-32 and the count of bytes produced. Once that count reaches the announced size, the
 * next call of readData runs CheckEnd, so the checksum is judged only when a caller reads on to
 * the end. Fail latches the failed state, and later reads return -1.
 */
#include "update/ZipEntryStream.h"

#include <zlib.h>

namespace {

// Sizes the input buffer and also caps the output that one call of Inflate asks for.
constexpr qint64 InputChunk = qint64{64} * 1024;

} // namespace

TZipEntryStream::TZipEntryStream(std::unique_ptr<QIODevice> source, TCompressionMethod method,
                                 quint32 uncompressedSize, quint32 crc32)
    : FSource(std::move(source)),
      FMethod(method),
      FUncompressedSize(uncompressedSize),
      FCrc32(crc32),
      FRunningCrc(quint32(::crc32(0, nullptr, 0)))
{
    Q_ASSERT(method == cmStored || method == cmDeflated);
    if (method == cmDeflated) {
        // make_unique zeroes the struct, which zlib needs here: null allocator pointers select its
        // own allocator, and no input is pending.
        FInflater = std::make_unique<z_stream_s>();
        // Raw Deflate: no zlib header, window bits -15.
        if (inflateInit2(FInflater.get(), -15) != Z_OK) {
            // Without a decoder the destructor skips inflateEnd, and the failed state keeps
            // readData from reaching Inflate, which dereferences the pointer.
            FInflater.reset();
            Fail(u"Cannot start the Deflate decoder"_qs);
        }
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

TZipEntryStream::~TZipEntryStream()
{
    if (FInflater)
        inflateEnd(FInflater.get());
}

qint64 TZipEntryStream::readData(char* data, qint64 maxSize)
{
    if (FFailed)
        return -1;
    // With 100 bytes announced and 90 produced, a request for 64 is cut to 10; the next call finds
    // 0 wanted and goes to CheckEnd.
    const qint64 wanted = qMin<qint64>(maxSize, FUncompressedSize - FProduced);
    if (wanted <= 0)
        return CheckEnd() ? 0 : -1;
    const qint64 count = FMethod == cmStored ? ReadStored(data, wanted) : Inflate(data, wanted);
    // A failure inside ReadStored or Inflate has already set its own reason; only a plain 0 is
    // reported as data that ends early.
    if (count <= 0)
        return FFailed ? -1 : Fail(u"The entry's data ends before its size"_qs);
    FRunningCrc = quint32(::crc32(FRunningCrc, reinterpret_cast<const Bytef*>(data), uInt(count)));
    FProduced += quint32(count);
    return count;
}

qint64 TZipEntryStream::ReadStored(char* data, qint64 maxSize)
{
    const qint64 count = FSource->read(data, maxSize);
    return count < 0 ? Fail(FSource->errorString()) : count;
}

qint64 TZipEntryStream::Inflate(char* data, qint64 maxSize)
{
    z_stream_s& z = *FInflater;
    z.next_out = reinterpret_cast<Bytef*>(data);
    z.avail_out = uInt(qMin<qint64>(maxSize, InputChunk));
    while (z.avail_out > 0 && !FStreamEnded) {
        // Input left over from an earlier call is used up first, because FillInput overwrites the
        // buffer that next_in points into.
        if (z.avail_in == 0 && !FillInput())
            break;
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            FStreamEnded = true;
        else if (status != Z_OK)
            return Fail(z.msg ? QString::fromLatin1(z.msg) : u"Corrupt Deflate data"_qs);
        // Hand out what there is rather than wait for a full buffer.
        if (z.next_out != reinterpret_cast<Bytef*>(data))
            break;
    }
    return reinterpret_cast<char*>(z.next_out) - data;
}

bool TZipEntryStream::FillInput()
{
    FInput.resize(InputChunk);
    const qint64 count = FSource->read(FInput.data(), InputChunk);
    if (count <= 0)
        return false;
    FInflater->next_in = reinterpret_cast<Bytef*>(FInput.data());
    FInflater->avail_in = uInt(count);
    return true;
}

bool TZipEntryStream::InflatesMore()
{
    char probe;
    // Asking for one byte also lets the decoder run on to its end marker, which it may not have
    // met when the last announced byte came out.
    return Inflate(&probe, 1) > 0;
}

bool TZipEntryStream::CheckEnd()
{
    if (FMethod == cmDeflated && !FStreamEnded && InflatesMore()) {
        Fail(u"The entry's data is longer than its size"_qs);
        return false;
    }
    // The probe also returns false on damaged data; leaving here keeps its reason from being
    // replaced by the CRC message.
    if (FFailed)
        return false;
    if (FRunningCrc != FCrc32) {
        Fail(u"CRC-32 mismatch"_qs);
        return false;
    }
    return true;
}

qint64 TZipEntryStream::Fail(const QString& reason)
{
    FFailed = true;
    setErrorString(reason);
    return -1;
}

qint64 TZipEntryStream::writeData(const char*, qint64)
{
    setErrorString(u"Unsupported feature"_qs);
    return -1;
}

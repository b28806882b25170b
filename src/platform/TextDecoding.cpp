#include "platform/TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unassigned bytes keep
// their Latin-1 meaning, as Windows itself decodes them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString Decode(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

// The end of the line that starts at start, its line break included.
qsizetype LineEnd(QByteArrayView bytes, qsizetype start)
{
    qsizetype i = start;
    while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r')
        ++i;
    if (i < bytes.size() && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    return i < bytes.size() ? i + 1 : i;
}

// UTF-16 saved without a byte-order mark shows itself by its zero bytes: the high byte of
// every ASCII character. Most of the first characters decide, in either byte order.
std::optional<QStringDecoder::Encoding> UnmarkedUtf16(QByteArrayView bytes)
{
    constexpr qsizetype SampleSize = 4096;
    const qsizetype pairs = std::min(bytes.size(), SampleSize) / 2;
    qsizetype zerosFirst = 0;
    qsizetype zerosSecond = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        zerosFirst += bytes[2 * i] == '\0';
        zerosSecond += bytes[2 * i + 1] == '\0';
    }
    const auto mostly = [pairs](qsizetype zeros, qsizetype others) {
        return 2 * zeros > pairs && 8 * others < zeros;
    };
    if (mostly(zerosSecond, zerosFirst))
        return QStringDecoder::Utf16LE;
    if (mostly(zerosFirst, zerosSecond))
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

} // namespace

void AppendWindows1252(QString& text, QByteArrayView bytes)
{
    const qsizetype start = text.size();
    text.resize(start + bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data()) + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = (byte >= 0x80 && byte < 0xA0) ? Windows1252High[byte - 0x80] : char16_t(byte);
    }
}

QString DecodeEachLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = LineEnd(bytes, start);
        const QByteArrayView line = bytes.sliced(start, end - start);
        utf8.resetState();
        const QString decoded = utf8(line);
        if (utf8.hasError())
            AppendWindows1252(text, line);
        else
            text += decoded;
        start = end;
    }
    return text;
}

bool IsUtf16(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || UnmarkedUtf16(bytes);
}

QString DecodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Decode(QStringDecoder::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return Decode(QStringDecoder::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return Decode(QStringDecoder::Utf16BE, bytes.sliced(2));
    if (const auto encoding = UnmarkedUtf16(bytes))
        return Decode(*encoding, bytes);
    return DecodeAnsiText(bytes);
}

// A UTF-8 file may hold lines that another program appended in Windows-1252 (one stray
// "Café" in a file of "Zoë"): each line is read as UTF-8 when it is valid UTF-8, and as
// Windows-1252 otherwise, so that one bad byte does not garble the whole file.
QString DecodeAnsiText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString whole = utf8(bytes);
    return utf8.hasError() ? DecodeEachLine(bytes) : whole;
}

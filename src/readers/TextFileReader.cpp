#include "readers/TextFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unassigned bytes keep
// their Latin-1 meaning, as Windows itself decodes them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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

} // namespace

// A UTF-8 file may hold lines that another program appended in Windows-1252 (one stray
// "Café" in a file of "Zoë"): each line is read as UTF-8 when it is valid UTF-8, and as
// Windows-1252 otherwise, so that one bad byte does not garble the whole file.
QString DecodeAnsiText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString whole = utf8(bytes);
    if (!utf8.hasError())
        return whole;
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

namespace {

// A NUL character would end a field early wherever it is passed on as C text.
void RemoveNulls(QString& text)
{
    if (text.contains(QChar::Null))
        text.remove(QChar::Null);
}

} // namespace

TTextLines DecodeTextLines(QByteArrayView bytes)
{
    QString text = DecodeText(bytes);
    RemoveNulls(text);
    return TTextLines(std::move(text));
}

namespace {

constexpr qint64 PieceSize = 1 << 20;

// Where the bytes up to and with the last line break end; 0 without one.
qsizetype PastLastLineBreak(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size(); i > 0; --i) {
        if (bytes[i - 1] == '\n' || bytes[i - 1] == '\r')
            return i;
    }
    return 0;
}

// Decodes UTF-8 piece by piece into text, which has room for every byte.
class TUtf8Pieces
{
public:
    explicit TUtf8Pieces(QString& text) : FText(text) {}

    // False when the bytes are not valid UTF-8.
    bool Append(QByteArrayView bytes)
    {
        // Only the start of the file may lose a byte-order mark; one further on is a
        // character, as it is when the whole text is decoded at once.
        QStringDecoder& decoder = FFirst ? FStart : FFurther;
        FFirst = false;
        const qsizetype at = FText.size();
        FText.resize(at + decoder.requiredSpace(bytes.size()));
        const QChar* end = decoder.appendToBuffer(FText.data() + at, bytes);
        FText.resize(end - FText.constData());
        const bool valid = !decoder.hasError();
        decoder.resetState();
        return valid;
    }

private:
    QString& FText;
    QStringDecoder FStart{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder FFurther{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                      | QStringDecoder::Flag::ConvertInitialBom};
    bool FFirst = true;
};

// Reads UTF-8 (marked or not) in pieces that end at a line break, so that a large file is
// never in memory as bytes and as text at once; pieces cut there decode as the whole text
// would. False when unmarked text turns out not to be UTF-8: it must be read line by line.
bool ReadUtf8Pieces(QFile& file, QByteArray first, bool marked, QString& text)
{
    text.reserve(qsizetype(std::max<qint64>(file.size(), first.size())) + 16);
    TUtf8Pieces pieces(text);
    QByteArray rest = marked ? first.sliced(3) : std::move(first);
    while (true) {
        const QByteArray more = file.read(PieceSize);
        const bool atEnd = more.isEmpty();
        rest += more;
        const qsizetype cut = atEnd ? rest.size() : PastLastLineBreak(rest);
        if (cut > 0) {
            // Marked text stays UTF-8 whatever it holds, as when decoded at once.
            if (!pieces.Append(QByteArrayView(rest).first(cut)) && !marked)
                return false;
            rest.remove(0, cut);
        }
        if (atEnd)
            return true;
    }
}

bool IsUtf16(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || UnmarkedUtf16(bytes);
}

// The file's text, decoded as DecodeText decodes its bytes.
QString ReadText(QFile& file)
{
    QByteArray first = file.read(PieceSize);
    if (!IsUtf16(first)) {
        QString text;
        const bool marked = first.startsWith("\xEF\xBB\xBF");
        if (ReadUtf8Pieces(file, first, marked, text) || file.error() != QFileDevice::NoError)
            return text;
        // Unmarked text that is not UTF-8 throughout: read again, a line at a time.
        file.seek(0);
        return DecodeAnsiText(file.readAll());
    }
    return DecodeText(first + file.readAll());
}

} // namespace

bool ReadTextLines(const QString& fileName, TTextLines& lines, QString* failure)
{
    const auto fail = [failure](const QString& reason) {
        if (failure)
            *failure = reason;
        return false;
    };
    const QFileInfo info(fileName);
    if (!info.exists())
        return fail(u"No such file or directory"_qs);
    // Reading a pipe or a device could wait or run forever.
    if (!info.isFile())
        return fail(info.isDir() ? u"Is a folder"_qs : u"Not a regular file"_qs);
    // A character takes at least one byte.
    if (info.size() > TTextLines::MostCharacters)
        return fail(u"File too large"_qs);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Read, not mapped: a mapped file that shrinks while it is decoded (another program
    // rewriting it) kills the process with a bus error. Read bytes are whatever the file
    // held.
    QString text = ReadText(file);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    RemoveNulls(text);
    // The file may have grown since its size was checked.
    if (text.size() > TTextLines::MostCharacters)
        return fail(u"File too large"_qs);
    lines = TTextLines(std::move(text));
    return true;
}

#include "readers/TextFileReader.h"

#include "platform/BatchPipe.h"
#include "platform/TextDecoding.h"
#include "platform/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A NUL character would end a field early wherever it is passed on as C text.
void RemoveNulls(QString& text, qsizetype from = 0)
{
    if (QStringView(text).sliced(from).contains(QChar::Null))
        text.resize(std::remove(text.begin() + from, text.end(), QChar::Null) - text.begin());
}

} // namespace

TTextLines DecodeTextLines(QByteArrayView bytes)
{
    QString text = DecodeText(bytes);
    RemoveNulls(text);
    return TTextLines(std::move(text));
}

namespace {

// Where the bytes up to and with the last line break end; 0 without one. Bytes before from
// are known to hold none: a line of many pieces is searched once, not once a piece.
qsizetype PastLastLineBreak(QByteArrayView bytes, qsizetype from)
{
    for (qsizetype i = bytes.size(); i > from; --i) {
        if (bytes[i - 1] == '\n' || bytes[i - 1] == '\r')
            return i;
    }
    return 0;
}

// A byte-order mark at the start of a line. Read line by line, such a mark is dropped; in
// text that is UTF-8 throughout it stays a character.
// Every piece is searched: the mark's first byte is found by memchr, many bytes at a time,
// which a search for the three bytes is not.
bool HasMarkAtLineStart(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return false;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* at = begin;
         (at = static_cast<const char*>(std::memchr(at, '\xEF', size_t(end - at)))); ++at) {
        if (end - at >= 3 && at[1] == '\xBB' && at[2] == '\xBF'
            && (at == begin || at[-1] == '\n' || at[-1] == '\r'))
            return true;
    }
    return false;
}

bool IsUtf8(QByteArrayView bytes, QString& scratch)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    scratch.resize(decoder.requiredSpace(bytes.size()));
    decoder.appendToBuffer(scratch.data(), bytes);
    return !decoder.hasError();
}

} // namespace

// Reads a file's text a piece at a time, each piece ending at a line break, so that a large
// file is never in memory as bytes and as text at once. Pieces cut there decode as the
// whole text would: UTF-16 (rare and small) is read whole, and UTF-8 that turns out to hold
// other bytes is read line by line from that piece on.
class TTextPieceReader
{
public:
    bool Open(const QString& fileName, QString& failure)
    {
        const QFileInfo info(fileName);
        if (!info.exists())
            return Fail(failure, u"No such file or directory"_qs);
        // Reading a pipe or a device could wait or run forever.
        if (!info.isFile())
            return Fail(failure, info.isDir() ? u"Is a folder"_qs : u"Not a regular file"_qs);
        // A character takes at least one byte.
        if (info.size() > TTextLines::MostCharacters)
            return Fail(failure, u"File too large"_qs);
        FFile.setFileName(fileName);
        // Read, not mapped: a mapped file that shrinks while it is decoded (another program
        // rewriting it) kills the process with a bus error. Read bytes are whatever the file
        // held.
        return FFile.open(QIODevice::ReadOnly) || Fail(failure, FFile.errorString());
    }

    qint64 Size() const { return FFile.size(); }

    // Appends the next piece of text, without NUL characters; false when the text is done or
    // reading failed (see Failure).
    bool AppendNext(QString& text)
    {
        if (FDone)
            return false;
        // UTF-16 comes as one piece.
        if (FKind == TKind::Unknown && !Start(text))
            return FFile.error() == QFileDevice::NoError;
        qsizetype cut = 0;
        for (qsizetype searched = 0; cut == 0 && !FDone; searched = FPending.size()) {
            FDone = !ReadMore(FPending);
            cut = FDone ? FPending.size() : PastLastLineBreak(FPending, searched);
        }
        if (FFile.error() != QFileDevice::NoError)
            return false;
        if (cut == 0)
            return false;
        const qsizetype at = text.size();
        AppendDecoded(QByteArrayView(FPending).first(cut), text);
        FPending.remove(0, cut);
        RemoveNulls(text, at);
        return true;
    }

    void Rewind()
    {
        FFile.seek(0);
        FPending.clear();
        FKind = TKind::Unknown;
        FDone = false;
        FFirst = true;
    }

    // Empty unless reading failed.
    QString Failure() const
    {
        return FFile.error() == QFileDevice::NoError ? QString() : FFile.errorString();
    }

private:
    enum class TKind { Unknown, Utf8, MarkedUtf8, EachLine };

    static bool Fail(QString& failure, const QString& reason)
    {
        failure = reason;
        return false;
    }

    // Appends up to a piece of the file's bytes to bytes; false at the end or on an error.
    bool ReadMore(QByteArray& bytes)
    {
        const qsizetype at = bytes.size();
        bytes.resize(at + FilePieceBytes);
        const qint64 read = FFile.read(bytes.data() + at, FilePieceBytes);
        bytes.resize(at + std::max<qint64>(read, 0));
        return read > 0;
    }

    // Reads the first piece to tell the encoding; UTF-16 is decoded whole at once. False
    // when that was all.
    bool Start(QString& text)
    {
        FPending = FFile.read(FilePieceBytes);
        if (IsUtf16(FPending)) {
            const qsizetype at = text.size();
            text += DecodeText(FPending + FFile.readAll());
            RemoveNulls(text, at);
            FPending.clear();
            FDone = true;
            return false;
        }
        FKind = FPending.startsWith("\xEF\xBB\xBF") ? TKind::MarkedUtf8 : TKind::Utf8;
        if (FKind == TKind::MarkedUtf8)
            FPending.remove(0, 3);
        return true;
    }

    void AppendDecoded(QByteArrayView bytes, QString& text)
    {
        if (FKind == TKind::EachLine) {
            text += DecodeEachLine(bytes);
            return;
        }
        // Only the start of the file may lose a byte-order mark; one further on is a
        // character, as it is when the whole text is decoded at once.
        QStringDecoder& decoder = FFirst ? FStart : FFurther;
        FFirst = false;
        const qsizetype at = text.size();
        text.resize(at + decoder.requiredSpace(bytes.size()));
        const QChar* end = decoder.appendToBuffer(text.data() + at, bytes);
        text.resize(end - text.constData());
        const bool valid = !decoder.hasError();
        decoder.resetState();
        // Marked text stays UTF-8 whatever it holds, as when decoded at once.
        if (FKind == TKind::Utf8
            && (!valid || (HasMarkAtLineStart(bytes) && !RestIsUtf8(bytes.size())))) {
            text.resize(at);
            FKind = TKind::EachLine;
            text += DecodeEachLine(bytes);
        }
    }

    // Whether the text after the piece of the given length is UTF-8 throughout. The file
    // is read on to its end and then back to where it was.
    bool RestIsUtf8(qsizetype pieceLength)
    {
        QString scratch;
        QByteArray rest = FPending.sliced(pieceLength);
        const qint64 resume = FFile.pos();
        bool valid = true;
        for (bool atEnd = false; valid && !atEnd;) {
            const qsizetype searched = rest.size(); // what is left holds no line break
            atEnd = !ReadMore(rest);
            const qsizetype cut = atEnd ? rest.size() : PastLastLineBreak(rest, searched);
            valid = IsUtf8(QByteArrayView(rest).first(cut), scratch);
            rest.remove(0, cut);
        }
        FFile.seek(resume);
        return valid;
    }

    QFile FFile;
    TKind FKind = TKind::Unknown;
    QByteArray FPending;
    bool FDone = false;
    bool FFirst = true;
    QStringDecoder FStart{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder FFurther{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                      | QStringDecoder::Flag::ConvertInitialBom};
};

bool ReadTextLines(const QString& fileName, TTextLines& lines, QString* failure,
                   const std::function<bool()>& keepGoing)
{
    TTextPieceReader reader;
    QString reason;
    if (!reader.Open(fileName, reason)) {
        if (failure)
            *failure = reason;
        return false;
    }
    QString text;
    text.reserve(qsizetype(reader.Size()) + 16);
    while (reader.AppendNext(text)) {
        if (keepGoing && !keepGoing())
            return false;
    }
    reason = reader.Failure();
    // The file may have grown since its size was checked.
    if (reason.isEmpty() && text.size() > TTextLines::MostCharacters)
        reason = u"File too large"_qs;
    if (!reason.isEmpty()) {
        if (failure)
            *failure = reason;
        return false;
    }
    lines = TTextLines(std::move(text));
    return true;
}

// A decoded piece of the file and the lines in it.
struct TLinePiece
{
    QString Text;
    // Where its first line starts: past an LF that ends the line before, cut off with its CR.
    qsizetype Start = 0;
    // Start and end of each line, one after the other; filled only when lines are taken
    // one at a time.
    std::vector<quint32> Bounds;
};

namespace {

// Splits a piece at CR, LF and CR LF.
void SplitLines(TLinePiece& piece)
{
    const QString& text = piece.Text;
    for (qsizetype pos = piece.Start; pos < text.size();) {
        const TLineSpan line = LineAt(text, pos);
        piece.Bounds.push_back(quint32(pos));
        piece.Bounds.push_back(quint32(line.End));
        pos = line.Next;
    }
}

} // namespace

TFileLines::TFileLines()
    : FReader(std::make_unique<TTextPieceReader>()),
      FOwnPiece(std::make_unique<TLinePiece>())
{
}

TFileLines::~TFileLines() = default;

bool TFileLines::Open(const QString& fileName, QString* failure)
{
    QString reason;
    if (FReader->Open(fileName, reason))
        return true;
    if (failure)
        *failure = reason;
    return false;
}

void TFileLines::ReadAhead()
{
    if (FPieces)
        return;
    FPieces = std::make_unique<TBatchPipe<TLinePiece>>([this](TBatchPipe<TLinePiece>& pipe) {
        for (bool more = true; more;) {
            TLinePiece* piece = pipe.Fill();
            if (!piece)
                return;
            more = ReadPiece(*piece);
            // Here, where it costs the reader nothing.
            SplitLines(*piece);
            pipe.Hand(piece);
        }
    });
}

bool TFileLines::ReadPiece(TLinePiece& piece)
{
    piece.Text.resize(0);
    piece.Bounds.clear();
    const bool more = FReader->AppendNext(piece.Text);
    const QString& text = piece.Text;
    piece.Start = FAfterCarriageReturn && text.startsWith(u'\n') ? 1 : 0;
    FAfterCarriageReturn = text.endsWith(u'\r');
    return more;
}

bool TFileLines::TakePiece()
{
    FNextBound = 0;
    if (FPieces) {
        FPiece = FPieces->Next();
    } else if (FMore) {
        FMore = ReadPiece(*FOwnPiece);
        FPiece = FOwnPiece.get();
    } else {
        FPiece = nullptr;
    }
    return FPiece != nullptr;
}

bool TFileLines::Next(QStringView& line)
{
    while (!FPiece || FNextBound >= FPiece->Bounds.size()) {
        if (!TakePiece())
            return false;
        if (FPiece->Bounds.empty())
            SplitLines(*FPiece);
    }
    const quint32 start = FPiece->Bounds[FNextBound];
    const quint32 end = FPiece->Bounds[FNextBound + 1];
    FNextBound += 2;
    line = QStringView(FPiece->Text).sliced(start, end - start);
    return true;
}

bool TFileLines::NextLines(QStringView& text)
{
    // Lines left over from a piece whose first lines were taken one at a time.
    if (FPiece && FNextBound < FPiece->Bounds.size()) {
        text = QStringView(FPiece->Text).sliced(FPiece->Bounds[FNextBound]);
        FPiece = nullptr;
        return true;
    }
    do {
        if (!TakePiece())
            return false;
    } while (FPiece->Start >= FPiece->Text.size());
    text = QStringView(FPiece->Text).sliced(FPiece->Start);
    FPiece = nullptr;
    return true;
}

void TFileLines::Rewind()
{
    const bool ahead = bool(FPieces);
    FPieces.reset();
    FReader->Rewind();
    FPiece = nullptr;
    FNextBound = 0;
    FMore = true;
    FAfterCarriageReturn = false;
    if (ahead)
        ReadAhead();
}

QString TFileLines::Finish()
{
    FPieces.reset();
    FPiece = nullptr;
    FMore = false;
    return FReader->Failure();
}

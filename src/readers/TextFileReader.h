#pragma once

#include "readers/LineSource.h"
#include "readers/TextLines.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

#include <memory>

// Turns a statement file's bytes into lines, decoded as DecodeText decodes them
// (platform/TextDecoding.h). NUL characters are dropped.
TTextLines DecodeTextLines(QByteArrayView bytes);

// False when the file cannot be read (missing, unreadable, a folder); lines stay untouched
// and failure, when given, gets the system's reason. keepGoing, when given, is asked after
// every piece read: false stops the reading, and the result is false with no reason.
bool ReadTextLines(const QString& fileName, TTextLines& lines, QString* failure = nullptr,
                   const std::function<bool()>& keepGoing = {});

// A file is read and decoded this many bytes at a time, or up to the end of a longer line:
// enough that reading costs nothing next to decoding, few enough that the piece and its
// text stay in the processor's cache while the reader goes through them.
constexpr qint64 FilePieceBytes = qint64{64} * 1024;

class TTextPieceReader;
struct TLinePiece;
template <typename TBatch>
class TBatchPipe;

// A statement file's lines, read and decoded a piece at a time while a reader goes through
// them, so that the whole text is never in memory. The lines are those ReadTextLines gives.
class TFileLines final : public TLineSource
{
public:
    TFileLines();
    ~TFileLines() override;

    // False when the file cannot be read, as for ReadTextLines.
    bool Open(const QString& fileName, QString* failure = nullptr);
    bool Next(QStringView& line) override;
    bool NextLines(QStringView& text) override;
    void Rewind() override;
    void ReadAhead() override;
    // Stops reading: the system's reason when reading failed on the way, else empty.
    QString Finish();

private:
    // False when it was the last piece.
    bool ReadPiece(TLinePiece& piece);
    // Makes the next piece the current one; false when there is none.
    bool TakePiece();

    std::unique_ptr<TTextPieceReader> FReader;
    // The piece before ended with a CR: an LF that starts the next one belongs to it.
    bool FAfterCarriageReturn = false;
    // Pieces read on a thread of its own, once asked to read ahead.
    std::unique_ptr<TBatchPipe<TLinePiece>> FPieces;
    std::unique_ptr<TLinePiece> FOwnPiece;
    bool FMore = true;
    // The piece that the last line handed out stands in; null when all of it was handed.
    TLinePiece* FPiece = nullptr;
    size_t FNextBound = 0;
};

#pragma once

#include "readers/TextLines.h"

#include <QStringView>

// The lines of a statement, handed to a reader one at a time, in order: from a text in
// memory, or read from a file while the reader works.
class TLineSource
{
public:
    virtual ~TLineSource() = default;
    // The next line without its line break; false when none is left. The line stays valid
    // until the next call.
    virtual bool Next(QStringView& line) = 0;
    // The lines not handed out yet, many at a time, as one text with their line breaks
    // (the last line may lack one); false when none is left. For a reader that goes through
    // the characters anyway and would only pay for being handed each line. The text stays
    // valid until the next call.
    virtual bool NextLines(QStringView& text) = 0;
    // Starts again at the first line.
    virtual void Rewind() = 0;
    // Asked by a reader that takes the lines on this thread and has nothing else to do
    // meanwhile: a source that still has to read its lines may read them on a thread of its
    // own.
    virtual void ReadAhead() {}
};

class TTextLinesSource final : public TLineSource
{
public:
    explicit TTextLinesSource(const TTextLines& lines)
        : FLines(lines)
    {
    }

    bool Next(QStringView& line) override
    {
        if (FNext >= FLines.Count())
            return false;
        line = FLines.Line(FNext++);
        return true;
    }

    bool NextLines(QStringView& text) override
    {
        if (FNext >= FLines.Count())
            return false;
        text = FLines.From(FNext);
        FNext = FLines.Count();
        return true;
    }

    void Rewind() override { FNext = 0; }

private:
    const TTextLines& FLines;
    qsizetype FNext = 0;
};

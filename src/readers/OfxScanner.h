#pragma once

#include "platform/BatchPipe.h"
#include "readers/LineSource.h"

#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

// One tag of an OFX file and the value that follows it.
struct TOfxPair
{
    static constexpr quint32 Unnumbered = 0xFFFFFFFF;

    // As written, with its brackets: "<STMTTRN>", "</banktranlist>".
    std::u16string_view Tag;
    // Without blanks around it, its character references decoded (&amp; &lt; &#10; ...);
    // comments are left out and CDATA sections put in as written.
    QStringView Value;
    // The same for every tag written alike: 0 for the file's first tag, 1 for the next tag
    // written otherwise, and so on, so that a reader makes sense of each tag once and keeps
    // what it made of it by number. Unnumbered past the first few thousand tags written
    // otherwise, which only a damaged file has.
    quint32 TagNumber = Unnumbered;
};

// Pairs in the order of the file, their texts in one buffer.
class TOfxPairs
{
public:
    size_t Count() const { return FEntries.size(); }
    TOfxPair operator[](size_t index) const
    {
        const TEntry& entry = FEntries[index];
        const std::u16string_view text(FText);
        return {text.substr(entry.TagStart, entry.TagLength),
                QStringView(text.substr(entry.ValueStart, entry.ValueLength)), entry.TagNumber};
    }

    void Clear();
    void Add(const TOfxPair& pair);
    // Full enough to hand on: a few thousand pairs, small enough to stay in the cache,
    // large enough that handing them over costs nothing next to reading them.
    bool Full() const { return FEntries.size() >= 4096 || FText.size() >= size_t{64} * 1024; }

private:
    struct TEntry
    {
        size_t TagStart, TagLength, ValueStart, ValueLength;
        quint32 TagNumber;
    };
    std::u16string FText;
    std::vector<TEntry> FEntries;
};

// Splits the body of an OFX file (from "<OFX>" or "<OFC>" on, SGML or XML) into tags and
// their values, and hands them on a batch at a time; meant to run as the pipe's producer.
// Stray text and brackets are skipped: nothing in the input stops it.
void ScanOfxPairs(TLineSource& lines, TBatchPipe<TOfxPairs>& pipe);

#include "readers/OfxScanner.h"

#include "readers/CharacterReferences.h"
#include "platform/TextRules.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace {

// Where a search for one character in the scan buffer got to, so that no character is
// searched twice however the buffer is cut and extended.
struct TSearch
{
    qsizetype Found = -1;
    qsizetype ScannedTo = 0;
};

class TOfxScanner
{
public:
    explicit TOfxScanner(TLineSource& lines)
        : FLines(lines)
    {
    }

    // The next pair, valid until the next call; false when the input is done.
    bool Next(TOfxPair& pair)
    {
        DropScanned();
        if (QuickPair(pair))
            return true;
        while (!FInputEnded || FPos < FBuffer.size() || FAwaitingValue) {
            DropScanned();
            if (FPos >= FBuffer.size())
                ReadLines();
            if (ScanStep()) {
                pair = {FTag, FValue};
                return true;
            }
        }
        return false;
    }

private:
    // Appends the next lines that belong to the OFX body; false when none are left.
    bool ReadLines()
    {
        while (FRest.isEmpty()) {
            if (!FLines.NextLines(FRest)) {
                FInputEnded = true;
                return false;
            }
            if (!FBodyFound) {
                const qsizetype start = BodyStart(FRest);
                FBodyFound = start >= 0;
                FRest = FBodyFound ? FRest.sliced(start) : QStringView();
            }
        }
        AppendLines(TakeSlice(FRest));
        return true;
    }

    // The first lines of rest, about SliceSize characters of them, taken off it: a whole
    // file in memory is not copied at once.
    static QStringView TakeSlice(QStringView& rest)
    {
        qsizetype end = rest.size();
        if (end > SliceSize) {
            const qsizetype lineEnd = FindEither(rest, u'\r', u'\n', SliceSize);
            end = lineEnd < 0 ? rest.size() : lineEnd + 1;
        }
        const QStringView slice = rest.first(end);
        rest = rest.sliced(end);
        return slice;
    }

    // Where the body starts: past the "<OFX>" (or else "<OFC>") of the first line that
    // holds one; -1 when no line does.
    static qsizetype BodyStart(QStringView text)
    {
        for (qsizetype at = 0; (at = text.indexOf(u"<OF", at)) >= 0; ++at) {
            const QStringView rest = text.sliced(at);
            if (rest.startsWith(u"<OFX>"))
                return at + 5;
            if (!rest.startsWith(u"<OFC>"))
                continue;
            const qsizetype lineEnd = FindEither(text, u'\r', u'\n', at);
            const QStringView line = text.first(lineEnd < 0 ? text.size() : lineEnd);
            const qsizetype ofx = line.indexOf(u"<OFX>", at);
            if (ofx >= 0)
                at = ofx;
            return at + 5;
        }
        return -1;
    }

    // Lines are joined as one text. Where a value goes on in the next line, the blanks at the
    // join become one blank ("PAYEE NUMBER " + "15", an indented second line of a memo, an
    // empty line between), and a word cut where the line ends joins with none ("PAYEE NUM" +
    // "BER 15"). Digits on both sides join with none as well: files that put every value on
    // lines of its own, indented, split long numbers so (a transaction ID "123456123456" +
    // "323", a date and its time). The blanks around a tag vanish with the trimming of values.
    void AppendLines(QStringView text)
    {
        const qsizetype at = FBuffer.size();
        // Each join drops a line break, but a blank carried from the last text may come first.
        FBuffer.resize(at + text.size() + 1);
        char16_t* const start = reinterpret_cast<char16_t*>(FBuffer.data()) + at;
        char16_t* out = start;
        const char16_t* const data = text.utf16();
        const qsizetype size = text.size();
        qsizetype pos = 0;
        while (true) {
            const qsizetype gap = pos;
            while (pos < size && IsBlank(data[pos]))
                ++pos;
            if (pos >= size) {
                NoteGap(data + gap, data + pos); // it goes on in the next text
                break;
            }
            const qsizetype written = at + (out - start);
            if (written > 0 && JoinsValue(written, data[pos])) {
                NoteGap(data + gap, data + pos);
                if (FBlankAtJoin && !JoinsDigits(written, data[pos]))
                    *out++ = u' ';
            }
            FBlankAtJoin = false;
            FLineEnded = false;
            FAfterCR = false;
            qsizetype end = FindEither(text, u'\r', u'\n', pos);
            if (end < 0)
                end = size;
            qsizetype last = end;
            while (IsBlank(data[last - 1])) {
                FBlankAtJoin = true;
                --last;
            }
            out = std::copy(data + pos, data + last, out);
            pos = end;
        }
        FBuffer.resize(at + (out - start));
    }

    // What lies between two lines' texts: a blank, or a second line end (an empty line),
    // joins them with one blank. The LF of a CR LF ends no line of its own, also when a text
    // taken in ends between the two.
    void NoteGap(const char16_t* begin, const char16_t* end)
    {
        for (const char16_t* c = begin; c != end; ++c) {
            const bool lineEnd = *c == u'\r' || (*c == u'\n' && !FAfterCR);
            FBlankAtJoin = FBlankAtJoin || (*c != u'\r' && *c != u'\n') || (lineEnd && FLineEnded);
            FLineEnded = FLineEnded || lineEnd;
            FAfterCR = *c == u'\r';
        }
    }

    // Whether a join of the text written so far with next may fall inside a value: not at a
    // tag's start or end, where blanks are trimmed away anyway.
    bool JoinsValue(qsizetype written, char16_t next) const
    {
        return next != u'<' && FBuffer[written - 1] != u'>';
    }

    // Whether the text written so far ends with a digit and next is one.
    bool JoinsDigits(qsizetype written, char16_t next) const
    {
        return IsAsciiDigit(QChar(next)) && IsAsciiDigit(FBuffer[written - 1]);
    }

    // The common pair in one go: a tag, its value and the "<" after it already in the
    // buffer, with no comment, CDATA section or empty tag about. Finds what ScanStep would.
    bool QuickPair(TOfxPair& pair)
    {
        const QStringView buffer(FBuffer);
        if (FAwaitingValue || !OpensPlainTag(buffer, FPos))
            return false;
        const qsizetype tagEnd = FindEither(buffer, u'>', u'>', FPos + 1);
        // The search for the value's end notes an "&" on the way: a value without one needs
        // no second look.
        qsizetype next = tagEnd < 0 ? -1 : FindEither(buffer, u'<', u'&', tagEnd + 1);
        const bool ampersand = next >= 0 && buffer[next] == u'&';
        if (ampersand)
            next = FindEither(buffer, u'<', u'<', next + 1);
        if (next < 0 || !OpensPlainTag(buffer, next))
            return false;
        const QStringView value = TrimBlank(buffer.sliced(tagEnd + 1, next - tagEnd - 1));
        pair = {std::u16string_view(buffer.utf16() + FPos, size_t(tagEnd + 1 - FPos)),
                ampersand ? Decoded(value) : value};
        FPos = next;
        return true;
    }

    // A "<" at pos that opens a tag, told without reading on.
    static bool OpensPlainTag(QStringView buffer, qsizetype pos)
    {
        if (pos + 2 >= buffer.size() || buffer[pos] != u'<')
            return false;
        const QChar next = buffer[pos + 1];
        return next != u'>' && next != u'!' && (next != u'/' || buffer[pos + 2] != u'>');
    }

    // Drops the text already scanned once it is most of the buffer. Only between scanning
    // steps: within one, a tag cut by a line end ("<DTP" + "OSTED>") keeps the position of
    // its "<" while lines are read in search of its ">".
    void DropScanned()
    {
        if (FPos <= 4096 || FPos * 2 <= FBuffer.size())
            return;
        FBuffer.remove(0, FPos);
        ShiftSearch(FLess, FPos);
        ShiftSearch(FGreater, FPos);
        FPos = 0;
    }

    static void ShiftSearch(TSearch& search, qsizetype by)
    {
        search.Found = search.Found >= by ? search.Found - by : -1;
        search.ScannedTo = std::max<qsizetype>(0, search.ScannedTo - by);
    }

    // Position of the first c at or after FPos, reading lines until one turns up; -1 when
    // the input ends without one.
    qsizetype FindReading(QChar c, TSearch& search)
    {
        if (search.Found >= FPos)
            return search.Found;
        while (true) {
            const qsizetype from = std::max(FPos, search.ScannedTo);
            const qsizetype at = FindEither(FBuffer, c.unicode(), c.unicode(), from);
            if (at >= 0)
                return search.Found = at;
            search.ScannedTo = FBuffer.size();
            if (!ReadLines())
                return -1;
        }
    }

    // One scanning step: finds a tag or that tag's value. True when a pair is ready.
    bool ScanStep()
    {
        if (FAwaitingValue)
            return ScanValue();
        ScanTag();
        return false;
    }

    void ScanTag()
    {
        qsizetype p = FindReading(u'<', FLess);
        if (p >= 0 && MarkupAt(p) == TMarkup::Comment) {
            FPos = PastComment(p); // stray text before it goes as well
            return;
        }
        qsizetype q = FindReading(u'>', FGreater);
        const qsizetype end = FBuffer.size();
        if (p < 0)
            p = end;
        if (q < 0)
            q = end;
        if (p < q) {
            const qsizetype tagEnd = std::min(q + 1, end);
            SetTag(QStringView(FBuffer).mid(p, tagEnd - p));
            FPos = tagEnd;
            FAwaitingValue = true;
        } else if (q < p) {
            FPos = q + 1; // stray text and a stray ">" go
        } else {
            FPos = end; // neither bracket anywhere: nothing left to read
        }
    }

    // Copied into a buffer that is reused for every tag: the scan buffer may move while the
    // value is read.
    void SetTag(QStringView tag)
    {
        FTag.assign(reinterpret_cast<const char16_t*>(tag.utf16()), size_t(tag.size()));
    }

    bool ScanValue()
    {
        qsizetype next = FindReading(u'<', FLess);
        bool markedUp = false;
        TMarkup markup = TMarkup::None;
        while (next >= 0 && (markup = MarkupAt(next)) != TMarkup::None) {
            if (!markedUp)
                FValueText.resize(0);
            markedUp = true;
            AppendDecodingReferences(FValueText, QStringView(FBuffer).mid(FPos, next - FPos));
            FPos = markup == TMarkup::Comment ? PastComment(next)
                   : markup == TMarkup::CData ? TakeCData(next)
                                              : TakeEmptyTag(next);
            next = FindReading(u'<', FLess);
        }
        const qsizetype end = next < 0 ? FBuffer.size() : next;
        const QStringView rest = QStringView(FBuffer).mid(FPos, end - FPos);
        if (markedUp) {
            AppendDecodingReferences(FValueText, rest);
            FValue = TrimBlank(FValueText);
        } else {
            // A view into the buffer: it stays valid until more lines are appended, which
            // happens only after the pair has been handed on.
            FValue = Decoded(TrimBlank(rest));
        }
        FPos = end;
        FAwaitingValue = false;
        return true;
    }

    // The value with its character references decoded; the value itself when it holds none,
    // as nearly every value does.
    QStringView Decoded(QStringView value)
    {
        if (FindEither(value, u'&', u'&') < 0)
            return value;
        FDecoded.resize(0);
        AppendDecodingReferences(FDecoded, value);
        return FDecoded;
    }

    // ---- Comments and CDATA sections ---------------------------------------------------

    enum class TMarkup { None, Comment, CData, EmptyTag };

    // What the "<" at pos opens, reading lines until that is clear.
    TMarkup MarkupAt(qsizetype pos)
    {
        // Nearly every "<" opens a tag; the characters after it tell, without more lines.
        if (pos + 2 < FBuffer.size()) {
            const QChar next = FBuffer[pos + 1];
            if (next != u'>' && next != u'!' && (next != u'/' || FBuffer[pos + 2] != u'>'))
                return TMarkup::None;
        }
        if (StartsAt(pos, u"<>") || StartsAt(pos, u"</>"))
            return TMarkup::EmptyTag;
        if (!StartsAt(pos, u"<!"))
            return TMarkup::None;
        if (StartsAt(pos, u"<!--"))
            return TMarkup::Comment;
        return StartsAt(pos, u"<![CDATA[") ? TMarkup::CData : TMarkup::None;
    }

    bool StartsAt(qsizetype pos, QStringView marker)
    {
        while (FBuffer.size() < pos + marker.size() && ReadLines()) {
        }
        return QStringView(FBuffer).mid(pos).startsWith(marker);
    }

    // Position of the first marker at or after from, reading lines until one turns up; -1
    // when the input ends without one.
    qsizetype FindTextReading(QStringView marker, qsizetype from)
    {
        while (true) {
            const qsizetype at = QStringView(FBuffer).indexOf(marker, from);
            if (at >= 0)
                return at;
            from = std::max(from, FBuffer.size() - marker.size() + 1);
            if (!ReadLines())
                return -1;
        }
    }

    // Where the comment that starts at pos ends: markup inside it ("<!-- <ACCTID>1 -->",
    // a whole commented-out transaction across lines) is no data.
    qsizetype PastComment(qsizetype pos)
    {
        const qsizetype close = FindTextReading(u"-->", pos + 4);
        return close < 0 ? FBuffer.size() : close + 3;
    }

    // "<>" or "</>" names no tag: inside a value ("SHOP <> STORE") it is text.
    qsizetype TakeEmptyTag(qsizetype pos)
    {
        const qsizetype length = FBuffer[pos + 1] == u'>' ? 2 : 3;
        FValueText += QStringView(FBuffer).mid(pos, length);
        return pos + length;
    }

    // Appends the text of the CDATA section that starts at pos to the value, as it stands
    // ("<![CDATA[Transfer &amp;<> etc.]]>": no reference is decoded), and returns where the
    // section ends.
    qsizetype TakeCData(qsizetype pos)
    {
        constexpr qsizetype open = 9; // "<![CDATA["
        const qsizetype close = FindTextReading(u"]]>", pos + open);
        const qsizetype textEnd = close < 0 ? FBuffer.size() : close;
        FValueText += QStringView(FBuffer).mid(pos + open, textEnd - pos - open);
        return close < 0 ? textEnd : close + 3;
    }

    static constexpr qsizetype SliceSize = qsizetype{32} * 1024;

    TLineSource& FLines;
    // Lines handed by the source and not yet appended.
    QStringView FRest;
    bool FInputEnded = false;
    // What lies between the last text taken in and the next: blanks, which join the two with
    // one, and a line end, after which another makes an empty line.
    bool FBlankAtJoin = false;
    bool FLineEnded = false;
    bool FAfterCR = false;
    bool FBodyFound = false;
    QString FBuffer;
    qsizetype FPos = 0;
    TSearch FLess;
    TSearch FGreater;
    std::u16string FTag;
    QStringView FValue;
    // A value that held comments or CDATA sections, put together.
    QString FValueText;
    // A value whose character references are decoded.
    QString FDecoded;
    bool FAwaitingValue = false;
};

// Numbers tags as they first occur, each way of writing one.
class TTagNumbers
{
public:
    quint32 Of(std::u16string_view tag)
    {
        // Nearly always found among the recent tags by a look at a few of its characters.
        TRecent& recent = FRecent[QuickHash(tag) % FRecent.size()];
        if (SameText(recent.Tag, tag))
            return recent.Number;
        const TRecent found = Find(tag);
        // An unnumbered tag is not kept: it looks into the scan buffer, which moves on.
        if (found.Number != TOfxPair::Unnumbered)
            recent = found;
        return found.Number;
    }

private:
    // A statement uses a few dozen tags; thousands are garbage, not to be kept forever.
    static constexpr size_t MostNumbered = 4096;

    struct TRecent
    {
        std::u16string_view Tag;
        quint32 Number = TOfxPair::Unnumbered;
    };

    static bool SameText(std::u16string_view a, std::u16string_view b)
    {
        return a.size() == b.size()
               && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
    }

    static size_t QuickHash(std::u16string_view tag)
    {
        const size_t size = tag.size();
        return size < 2
                   ? size
                   : size * 31 + size_t(tag[1]) * 7 + size_t(tag[size / 2]) * 3 + tag[size - 1];
    }

    TRecent Find(std::u16string_view tag)
    {
        if (const auto known = FNumbers.find(tag); known != FNumbers.end())
            return {known->first, known->second};
        if (FNumbers.size() >= MostNumbered)
            return {{}, TOfxPair::Unnumbered};
        // The key looks into its own copy of the tag, which never moves.
        const std::u16string_view kept = FTags.emplace_back(tag);
        const quint32 number = quint32(FNumbers.size());
        FNumbers.emplace(kept, number);
        return {kept, number};
    }

    std::deque<std::u16string> FTags;
    std::unordered_map<std::u16string_view, quint32> FNumbers;
    std::array<TRecent, 251> FRecent;
};

} // namespace

void TOfxPairs::Clear()
{
    FText.clear();
    FEntries.clear();
}

void TOfxPairs::Add(const TOfxPair& pair)
{
    const size_t tagStart = FText.size();
    FText += pair.Tag;
    const size_t valueStart = FText.size();
    FText.append(reinterpret_cast<const char16_t*>(pair.Value.utf16()), size_t(pair.Value.size()));
    FEntries.push_back(
        {tagStart, pair.Tag.size(), valueStart, size_t(pair.Value.size()), pair.TagNumber});
}

void ScanOfxPairs(TLineSource& lines, TBatchPipe<TOfxPairs>& pipe)
{
    TOfxScanner scanner(lines);
    TTagNumbers numbers;
    TOfxPair pair;
    bool more = true;
    while (more) {
        TOfxPairs* batch = pipe.Fill();
        if (!batch)
            return;
        batch->Clear();
        while (!batch->Full() && (more = scanner.Next(pair))) {
            pair.TagNumber = numbers.Of(pair.Tag);
            batch->Add(pair);
        }
        pipe.Hand(batch);
    }
}

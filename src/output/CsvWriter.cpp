#include "output/CsvWriter.h"

#include "output/TextSink.h"
#include "platform/TextRules.h"
#include "recognize/RegionalSettings.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Quotes become points, line breaks spaces, and the separator a point (a space when the
// separator is the point itself), in that order.
char16_t CleanedCharacter(char16_t c, char16_t separator)
{
    if (c == u'"')
        c = u'.';
    if (c == u'\r' || c == u'\n')
        c = u' ';
    if (c == separator)
        c = separator == u'.' ? u' ' : u'.';
    return c;
}

// The writers below write UTF-16 units, or bytes for a row that is all ASCII: then every
// unit they write (the row's own, the separator, quotes, points, spaces) is ASCII too.
template <typename TChar>
TChar* WriteCleaned(TChar* out, QStringView field, char16_t separator)
{
    for (const QChar c : field)
        *out++ = TChar(CleanedCharacter(c.unicode(), separator));
    return out;
}

template <typename TChar>
TChar* WriteText(TChar* out, QStringView text)
{
    return std::copy_n(text.utf16(), text.size(), out);
}

// The field in quotes, its own quotes doubled; prefix (which holds none) goes first.
template <typename TChar>
TChar* WriteQuoted(TChar* out, QStringView prefix, QStringView field)
{
    *out++ = '"';
    out = WriteText(out, prefix);
    for (const QChar c : field) {
        if (c == u'"')
            *out++ = '"';
        *out++ = TChar(c.unicode());
    }
    *out++ = '"';
    return out;
}

// "-12", "-0.50", "-1,234.56": digits in groups parted by single points or commas, which a
// spreadsheet reads as a number or as text but never runs. Any other text after a "-"
// ("-2+3+cmd|' /C calc'!A0") it may run as a formula.
bool IsNegativeNumber(QStringView field)
{
    Q_ASSERT(field.startsWith(u'-'));
    bool afterDigit = false;
    for (const QChar c : field.sliced(1)) {
        if (IsAsciiDigit(c))
            afterDigit = true;
        else if (afterDigit && (c == u'.' || c == u','))
            afterDigit = false;
        else
            return false;
    }
    return afterDigit;
}

bool NeedsFormulaGuard(QStringView field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field[0];
    return first == u'=' || first == u'+' || first == u'@' || first == u'\t' || first == u'\r'
           || (first == u'-' && !IsNegativeNumber(field));
}

// The most characters that a prepared field takes: every character a doubled quote, an
// apostrophe and two quotes.
qsizetype PreparedRoom(QStringView field)
{
    return 2 * field.size() + 3;
}

bool IsSpecial(char16_t c, char16_t separator)
{
    return c == u'"' || c == u'\n' || c == u'\r' || c == separator;
}

bool HoldsSpecial(QStringView field, char16_t separator)
{
    return std::any_of(field.begin(), field.end(),
                       [separator](QChar c) { return IsSpecial(c.unicode(), separator); });
}

bool IsDigitRun(QStringView field)
{
    return std::all_of(field.begin(), field.end(), [](QChar c) { return IsAsciiDigit(c); });
}

// Writes field at out as PrepareCSVField protects it (guarded first when guardFormula is
// on) and returns where it ends; out has PreparedRoom(field) characters. special tells
// whether the field holds a quote, a line break or the separator.
template <typename TChar>
TChar* WritePreparedField(TChar* out, QStringView field, const TCsvFields& fields,
                          bool guardFormula, bool special)
{
    const char16_t separator = fields.Separator.unicode();
    // Most cells of a row are empty.
    if (field.isEmpty())
        return out;
    // The guard's apostrophe is part of the field that is then protected.
    constexpr QStringView Apostrophe = u"'";
    const QStringView guard = guardFormula && NeedsFormulaGuard(field) ? Apostrophe : QStringView();
    if (fields.Clean && (special || !guard.isEmpty()))
        return WriteCleaned(WriteCleaned(out, guard, separator), field, separator);
    // Spreadsheets read a run of 12 or more digits as a number and lose its last digits;
    // quotes keep account numbers and references intact. A guarded field is never a run of
    // digits, so the two parts may be checked apart.
    if (!fields.Clean
        && (special || HoldsSpecial(guard, separator) || (field.size() > 11 && IsDigitRun(field))))
        return WriteQuoted(out, guard, field);
    return WriteText(WriteText(out, guard), field);
}

// Which characters of a row's text are quotes, line breaks or the separator, a bit each,
// found for the whole row at once: its fields are mostly short, and checking them one by
// one cost more than writing them.
class TSpecialUnits
{
public:
    void Find(QStringView text, char16_t separator)
    {
        const char16_t* units = text.utf16();
        const qsizetype size = text.size();
        FBits.assign(size_t(size / 64 + 1), 0);
        qsizetype i = 0;
#ifdef __SSE2__
        // Eight characters compared at once, their results packed to a bit each.
        const __m128i quote = _mm_set1_epi16(short(u'"'));
        const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
        const __m128i carriageReturn = _mm_set1_epi16(short(u'\r'));
        const __m128i separators = _mm_set1_epi16(short(separator));
        for (; i + 8 <= size; i += 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(chunk, quote), _mm_cmpeq_epi16(chunk, lineFeed)),
                _mm_or_si128(_mm_cmpeq_epi16(chunk, carriageReturn),
                             _mm_cmpeq_epi16(chunk, separators)));
            const auto bits =
                quint64(_mm_movemask_epi8(_mm_packs_epi16(found, _mm_setzero_si128())));
            FBits[size_t(i / 64)] |= bits << (i % 64);
        }
#endif
        for (; i < size; ++i) {
            if (IsSpecial(units[i], separator))
                FBits[size_t(i / 64)] |= quint64(1) << (i % 64);
        }
    }

    // Whether a character in [from, to) is one.
    bool AnyIn(qsizetype from, qsizetype to) const
    {
        for (qsizetype at = from; at < to; at = (at / 64 + 1) * 64) {
            const qsizetype end = std::min(to, (at / 64 + 1) * 64);
            const qsizetype count = end - at;
            const quint64 mask = (count == 64 ? ~quint64(0) : (quint64(1) << count) - 1)
                                 << (at % 64);
            if (FBits[size_t(at / 64)] & mask)
                return true;
        }
        return false;
    }

private:
    std::vector<quint64> FBits;
};

// The most characters that the data line of row takes: the separators and the room of
// each field.
qsizetype DataLineRoom(const TRowText& row)
{
    return row.Count() + 2 * row.Whole().size() + qsizetype{3} * row.Count();
}

// Writes the data line of row at out (DataLineRoom characters) and returns where it ends.
template <typename TChar>
TChar* WriteDataLine(TChar* out, const TRowText& row, const TCsvFields& fields,
                     const std::vector<bool>& guarded)
{
    const char16_t separator = fields.Separator.unicode();
    // Kept, so that its memory serves row after row.
    thread_local TSpecialUnits specials;
    specials.Find(row.Whole(), separator);
    qsizetype start = 0;
    for (int i = 0; i < row.Count(); ++i) {
        if (i > 0)
            *out++ = TChar(separator);
        const QStringView field = row.At(i);
        // Most cells of a row are empty.
        if (field.isEmpty())
            continue;
        const bool guard = size_t(i) < guarded.size() && guarded[size_t(i)];
        out = WritePreparedField(out, field, fields, guard,
                                 specials.AnyIn(start, start + field.size()));
        start += field.size();
    }
    return out;
}

char16_t* Characters(QString& text)
{
    return reinterpret_cast<char16_t*>(text.data());
}

} // namespace

QString CSVSeparator()
{
    return QString(TRegionalSettings::Current().ListSeparator);
}

QString JoinFields(const QString& separator, const QStringList& fields, TPrepareFunction prepare)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += prepare ? prepare(fields[i]) : fields[i];
    }
    return line;
}

QString PrepareCSVField(const QString& field)
{
    return PrepareCSVField(field, {.Separator = TRegionalSettings::Current().ListSeparator});
}

QString PrepareCSVField(QStringView field, const TCsvFields& fields)
{
    QString prepared(PreparedRoom(field), Qt::Uninitialized);
    const char16_t* end = WritePreparedField(Characters(prepared), field, fields, false,
                                             HoldsSpecial(field, fields.Separator.unicode()));
    prepared.resize(end - Characters(prepared));
    return prepared;
}

QString GuardFormula(const QString& field)
{
    return NeedsFormulaGuard(field) ? u'\'' + field : field;
}

// Written straight into the line's characters: the line is sized once for the worst case.
void BuildDataLine(QString& line, const TRowText& row, const TCsvFields& fields,
                   const std::vector<bool>& guarded)
{
    line.resize(DataLineRoom(row));
    char16_t* const start = Characters(line);
    line.resize(WriteDataLine(start, row, fields, guarded) - start);
}

// A row that is all ASCII (nearly every row) is written straight as bytes: CR LF ends it, as
// it ends every line of the file.
void AddCsvRow(TTextSink& file, const TRowText& row, const TCsvFields& fields,
               const std::vector<bool>& guarded)
{
    if (fields.Separator.unicode() < 0x80 && IsAscii(row.Whole())) {
        file.AddBytes(DataLineRoom(row) + 2, [&](char* out) {
            out = WriteDataLine(out, row, fields, guarded);
            *out++ = '\r';
            *out++ = '\n';
            return out;
        });
        return;
    }
    // Kept, so that its memory serves row after row.
    thread_local QString line;
    BuildDataLine(line, row, fields, guarded);
    file.AddLine(line);
}

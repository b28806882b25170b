#include "output/CsvWriter.h"

#include "platform/TextRules.h"
#include "recognize/RegionalSettings.h"

#include <algorithm>

namespace {

bool CleanMode = false;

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

// Spreadsheets read a run of 12 or more digits as a number and lose its last digits;
// quotes keep account numbers and references intact.
bool NeedsQuotes(QStringView field, char16_t separator)
{
    bool digitsOnly = true;
    for (const QChar ch : field) {
        const char16_t c = ch.unicode();
        if (c == u'"' || c == u'\n' || c == u'\r' || c == separator)
            return true;
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    }
    return digitsOnly && field.size() > 11;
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

bool NeedsFormulaGuard(QStringView field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field[0];
    return first == u'=' || first == u'+' || first == u'@' || first == u'\t' || first == u'\r'
           || (first == u'-' && !(field.size() > 1 && IsAsciiDigit(field[1])));
}

// The most characters that a prepared field takes: every character a doubled quote, an
// apostrophe and two quotes.
qsizetype PreparedRoom(QStringView field)
{
    return 2 * field.size() + 3;
}

// Writes field at out as PrepareCSVField protects it (guarded first when guardFormula is
// on) and returns where it ends; out has PreparedRoom(field) characters.
template <typename TChar>
TChar* WritePreparedField(TChar* out, QStringView field, char16_t separator, bool guardFormula)
{
    // Most cells of a row are empty.
    if (field.isEmpty())
        return out;
    // The guard's apostrophe is part of the field that is then protected.
    constexpr QStringView Apostrophe = u"'";
    const QStringView guard =
        guardFormula && NeedsFormulaGuard(field) ? Apostrophe : QStringView();
    if (CleanMode)
        return WriteCleaned(WriteCleaned(out, guard, separator), field, separator);
    // A guarded field is never a run of digits, so the two parts may be checked apart.
    if (NeedsQuotes(guard, separator) || NeedsQuotes(field, separator))
        return WriteQuoted(out, guard, field);
    return WriteText(WriteText(out, guard), field);
}

// The most characters that the data line of row takes: the separators and the room of
// each field.
qsizetype DataLineRoom(const TRowText& row)
{
    return row.Count() + 2 * row.Whole().size() + 3 * row.Count();
}

// Writes the data line of row at out (DataLineRoom characters) and returns where it ends.
template <typename TChar>
TChar* WriteDataLine(TChar* out, const TRowText& row, char16_t separator,
                     const std::vector<bool>& guarded)
{
    for (int i = 0; i < row.Count(); ++i) {
        if (i > 0)
            *out++ = TChar(separator);
        const bool guard = size_t(i) < guarded.size() && guarded[size_t(i)];
        out = WritePreparedField(out, row.At(i), separator, guard);
    }
    return out;
}

// No early exit, so that the compiler checks many units at once.
bool IsAscii(QStringView text)
{
    const char16_t* units = text.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        all |= units[i];
    return all < 0x80;
}

char16_t* Characters(QString& text)
{
    return reinterpret_cast<char16_t*>(text.data());
}

} // namespace

bool CleanForQuotes()
{
    return CleanMode;
}

void SetCleanForQuotes(bool value)
{
    CleanMode = value;
}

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
    QString prepared(PreparedRoom(field), Qt::Uninitialized);
    const char16_t* end = WritePreparedField(
        Characters(prepared), field, TRegionalSettings::Current().ListSeparator.unicode(), false);
    prepared.resize(end - Characters(prepared));
    return prepared;
}

QString GuardFormula(const QString& field)
{
    return NeedsFormulaGuard(field) ? u'\'' + field : field;
}

// Written straight into the line's characters: the line is sized once for the worst case.
void BuildDataLine(QString& line, const TRowText& row, QChar separator,
                   const std::vector<bool>& guarded)
{
    line.resize(DataLineRoom(row));
    char16_t* const start = Characters(line);
    line.resize(WriteDataLine(start, row, separator.unicode(), guarded) - start);
}

namespace {

// Large enough that a write call costs nothing next to the lines in it, small enough that
// the few blocks in use stay in memory already touched.
constexpr qsizetype BlockSize = 1 << 20;

QByteArray EmptyBlock()
{
    QByteArray block;
    block.reserve(BlockSize + 4096);
    return block;
}

void AppendEncoded(QByteArray& block, QStringView line, QStringEncoder& encoder)
{
    const qsizetype at = block.size();
    block.resize(at + encoder.requiredSpace(line.size()) + 2);
    char* end = encoder.appendToBuffer(block.data() + at, line);
    *end++ = '\r';
    *end++ = '\n';
    block.resize(end - block.constData());
}

bool HasSurrogate(QStringView line)
{
    return std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSurrogate(); });
}

// Encoded straight into the block: no byte array per line. Nearly every line is ASCII, one
// byte a character. The encoder writes a broken surrogate pair as U+FFFD where
// QString::toUtf8 writes "?": such a line goes the slow way, so that every file reads as it
// always has. The loops have no early exit, so that the compiler checks and copies many
// characters at once.
void AppendLine(QByteArray& block, QStringView line, QStringEncoder& encoder)
{
    const char16_t* characters = line.utf16();
    if (IsAscii(line)) {
        const qsizetype at = block.size();
        block.resize(at + line.size() + 2);
        char* out = block.data() + at;
        for (qsizetype i = 0; i < line.size(); ++i)
            out[i] = char(characters[i]);
        out[line.size()] = '\r';
        out[line.size() + 1] = '\n';
    } else if (HasSurrogate(line)) {
        block += line.toUtf8();
        block += "\r\n";
    } else {
        AppendEncoded(block, line, encoder);
    }
}

// What BuildDataLine and then AppendLine give; a row that is all ASCII (nearly every row)
// is written straight as bytes. line is room for the other rows' text.
void AppendDataLine(QByteArray& block, const TRowText& row, char16_t separator,
                    const std::vector<bool>& guarded, QStringEncoder& encoder, QString& line)
{
    if (separator < 0x80 && IsAscii(row.Whole())) {
        const qsizetype at = block.size();
        block.resize(at + DataLineRoom(row) + 2);
        char* end = WriteDataLine(block.data() + at, row, separator, guarded);
        *end++ = '\r';
        *end++ = '\n';
        block.resize(end - block.constData());
        return;
    }
    BuildDataLine(line, row, QChar(separator), guarded);
    AppendLine(block, line, encoder);
}

} // namespace

TCSVBlocks::TCSVBlocks()
    : FEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
{
}

void TCSVBlocks::Clear()
{
    if (FBlocks.empty())
        return;
    FBlocks.resize(1);
    FBlocks.front().resize(0);
}

void TCSVBlocks::AddLine(QStringView line)
{
    if (FBlocks.empty() || FBlocks.back().size() >= BlockSize)
        FBlocks.push_back(EmptyBlock());
    AppendLine(FBlocks.back(), line, FEncoder);
}

void TCSVBlocks::AddRow(const TRowText& row, QChar separator, const std::vector<bool>& guarded)
{
    if (FBlocks.empty() || FBlocks.back().size() >= BlockSize)
        FBlocks.push_back(EmptyBlock());
    AppendDataLine(FBlocks.back(), row, separator.unicode(), guarded, FEncoder, FLine);
}

TCSVFileWriter::TCSVFileWriter(const QString& fileName)
    : FFile(fileName), FEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless),
      FBlock(EmptyBlock())
{
}

void TCSVFileWriter::AddLine(QStringView line)
{
    AppendLine(FBlock, line, FEncoder);
    if (FBlock.size() >= BlockSize)
        WriteBlock();
}

void TCSVFileWriter::AddRow(const TRowText& row, QChar separator,
                            const std::vector<bool>& guarded)
{
    AppendDataLine(FBlock, row, separator.unicode(), guarded, FEncoder, FLine);
    if (FBlock.size() >= BlockSize)
        WriteBlock();
}

void TCSVFileWriter::AddBlocks(const TCSVBlocks& lines)
{
    WriteBlock();
    for (const QByteArray& block : lines.Blocks())
        FFile.Write(block);
}

bool TCSVFileWriter::WriteBlock()
{
    const bool written = FFile.Write(FBlock);
    FBlock.resize(0);
    return written;
}

bool TCSVFileWriter::Commit()
{
    return WriteBlock() && FFile.Commit();
}

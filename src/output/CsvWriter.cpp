#include "output/CsvWriter.h"

#include "platform/TextRules.h"
#include "recognize/RegionalSettings.h"

#include <algorithm>

namespace {

bool CleanMode = false;

bool IsLongDigitRun(QStringView field)
{
    if (field.size() <= 11)
        return false;
    return std::all_of(field.begin(), field.end(), IsAsciiDigit);
}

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

void AppendCleaned(QString& line, QStringView field, char16_t separator)
{
    const qsizetype at = line.size();
    line.resize(at + field.size());
    char16_t* out = reinterpret_cast<char16_t*>(line.data()) + at;
    for (const QChar c : field)
        *out++ = CleanedCharacter(c.unicode(), separator);
}

// Spreadsheets read a run of 12 or more digits as a number and lose its last digits;
// quotes keep account numbers and references intact.
bool NeedsQuotes(QStringView field, char16_t separator)
{
    if (IsLongDigitRun(field))
        return true;
    return std::any_of(field.begin(), field.end(), [separator](QChar c) {
        return c == u'"' || c == u'\n' || c == u'\r' || c == separator;
    });
}

// The field in quotes, its own quotes doubled; prefix (which holds none) goes first.
void AppendQuoted(QString& line, QStringView prefix, QStringView field)
{
    line.append(u'"');
    line.append(prefix);
    for (qsizetype from = 0; from < field.size();) {
        const qsizetype quote = field.indexOf(u'"', from);
        const qsizetype end = quote < 0 ? field.size() : quote + 1;
        line.append(field.sliced(from, end - from));
        if (quote >= 0)
            line.append(u'"');
        from = end;
    }
    line.append(u'"');
}

bool NeedsFormulaGuard(QStringView field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field[0];
    return first == u'=' || first == u'+' || first == u'@' || first == u'\t' || first == u'\r'
           || (first == u'-' && !(field.size() > 1 && IsAsciiDigit(field[1])));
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
    QString prepared;
    AppendPreparedField(prepared, field, TRegionalSettings::Current().ListSeparator, false);
    return prepared;
}

QString GuardFormula(const QString& field)
{
    return NeedsFormulaGuard(field) ? u'\'' + field : field;
}

void AppendPreparedField(QString& line, QStringView field, QChar separator, bool guardFormula)
{
    const char16_t sep = separator.unicode();
    // The guard's apostrophe is part of the field that is then protected.
    const QStringView guard = guardFormula && NeedsFormulaGuard(field) ? u"'" : u"";
    if (CleanMode) {
        AppendCleaned(line, guard, sep);
        AppendCleaned(line, field, sep);
    } else if (NeedsQuotes(guard, sep) || NeedsQuotes(field, sep)) {
        // A guarded field is never a run of digits, so the two parts may be checked apart.
        AppendQuoted(line, guard, field);
    } else {
        line.append(guard);
        line.append(field);
    }
}

void BuildDataLine(QString& line, const TRowText& row, QChar separator,
                   const std::vector<bool>& guarded)
{
    line.resize(0);
    for (int i = 0; i < row.Count(); ++i) {
        if (i > 0)
            line.append(separator);
        AppendPreparedField(line, row.At(i), separator, size_t(i) < guarded.size() && guarded[size_t(i)]);
    }
}

namespace {

constexpr qsizetype BlockSize = 4 << 20;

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

// Encoded straight into the block: no byte array per line. The encoder writes a broken
// surrogate pair as U+FFFD where QString::toUtf8 writes "?": such a line goes the slow way,
// so that every file reads as it always has.
void AppendLine(QByteArray& block, QStringView line, QStringEncoder& encoder)
{
    if (std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSurrogate(); })) {
        block += line.toUtf8();
        block += "\r\n";
    } else {
        AppendEncoded(block, line, encoder);
    }
}

} // namespace

TCSVBlocks::TCSVBlocks()
    : FEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)
{
}

void TCSVBlocks::AddLine(QStringView line)
{
    if (FBlocks.empty() || FBlocks.back().size() >= BlockSize)
        FBlocks.push_back(EmptyBlock());
    AppendLine(FBlocks.back(), line, FEncoder);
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

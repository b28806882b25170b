#include "output/CsvWriter.h"

#include "platform/TextRules.h"
#include "recognize/RegionalSettings.h"

#include <algorithm>

namespace {

bool CleanMode = false;

bool IsLongDigitRun(const QString& field)
{
    if (field.size() <= 11)
        return false;
    return std::all_of(field.begin(), field.end(), IsAsciiDigit);
}

QString Cleaned(QString field, QChar separator)
{
    field.replace(u'"', u'.');
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    field.replace(separator, separator == u'.' ? u' ' : u'.');
    return field;
}

// Spreadsheets read a run of 12 or more digits as a number and lose its last digits;
// quotes keep account numbers and references intact.
QString Quoted(const QString& field, QChar separator)
{
    bool needsQuotes = IsLongDigitRun(field);
    bool hasQuote = false;
    for (QChar c : field) {
        hasQuote = hasQuote || c == u'"';
        needsQuotes = needsQuotes || c == u'"' || c == u'\n' || c == u'\r' || c == separator;
    }
    if (!needsQuotes)
        return field;
    QString quoted = field;
    if (hasQuote)
        quoted.replace(u"\""_qs, u"\"\""_qs);
    return u'"' + quoted + u'"';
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
    const QChar separator = TRegionalSettings::Current().ListSeparator;
    return CleanMode ? Cleaned(field, separator) : Quoted(field, separator);
}

QString GuardFormula(const QString& field)
{
    if (field.isEmpty())
        return field;
    const QChar first = field[0];
    const bool formula =
        first == u'=' || first == u'+' || first == u'@' || first == u'\t' || first == u'\r'
        || (first == u'-' && !(field.size() > 1 && IsAsciiDigit(field[1])));
    return formula ? u'\'' + field : field;
}

namespace {

constexpr qsizetype BlockSize = 4 << 20;

} // namespace

TCSVFileWriter::TCSVFileWriter(const QString& fileName)
    : FFile(fileName)
{
    FBlock.reserve(BlockSize + 4096);
}

void TCSVFileWriter::AddLine(const QString& line)
{
    FBlock += line.toUtf8();
    FBlock += "\r\n";
    if (FBlock.size() >= BlockSize)
        WriteBlock();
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

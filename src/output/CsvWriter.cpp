#include "output/CsvWriter.h"

#include "recognize/RegionalSettings.h"

#include <QSaveFile>

namespace {

bool CleanMode = false;

bool IsLongDigitRun(const QString& field)
{
    if (field.size() <= 11)
        return false;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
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

bool WriteCSVLines(const QString& fileName, const QStringList& lines)
{
    // The lines are encoded in large blocks: no per-line output, and no second copy of a
    // large file in memory. The save file only replaces the target once all is written.
    constexpr qsizetype BlockSize = 4 << 20;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    block.reserve(BlockSize + 4096);
    auto flush = [&] {
        const bool written = file.write(block) == block.size();
        block.resize(0);
        return written;
    };
    for (const QString& line : lines) {
        block += line.toUtf8();
        block += "\r\n";
        if (block.size() >= BlockSize && !flush()) {
            file.cancelWriting();
            return false;
        }
    }
    if (!flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

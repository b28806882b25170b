#pragma once

#include "platform/AtomicFileWriter.h"
#include "presentation/RowText.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <vector>

// One field text in, the text to write in its place out.
using TPrepareFunction = QString (*)(const QString& field);

// When on, fields are cleaned of quotes, line breaks and separators instead of being
// quoted. Off at start; each CSV export sets it from its options (TCSVOptions).
bool CleanForQuotes();
void SetCleanForQuotes(bool value);

// The list separator of the regional settings, as text.
QString CSVSeparator();

// Joins fields with separator, each passed through prepare when one is given.
QString JoinFields(const QString& separator, const QStringList& fields,
                   TPrepareFunction prepare = nullptr);

// Protects one data field against the separator: quoted (quotes doubled) or cleaned.
QString PrepareCSVField(const QString& field);

// The data line of a row (line is emptied first): each cell protected, those marked in
// guarded also guarded against formulas, joined by separator. The same text as guarding
// the text cells, then JoinFields with PrepareCSVField, without a text per cell.
void BuildDataLine(QString& line, const TRowText& row, QChar separator,
                   const std::vector<bool>& guarded);

// A text that a spreadsheet would run as a formula ("=", "+", "@", a tab, a carriage
// return, or "-" at its start, unless the whole text is a negative number such as
// "-1,234.56") gets a leading apostrophe, which
// spreadsheets show as text. Payees and memos come from strangers (an incoming transfer's
// memo); numbers and dates are never passed here.
QString GuardFormula(const QString& field);

// Lines encoded as UTF-8 without byte-order mark, each followed by CR LF, held in blocks of
// about a megabyte: lines that one thread formats while another writes the file.
class TCSVBlocks
{
public:
    TCSVBlocks();
    void AddLine(QStringView line);
    // The data line of row, as BuildDataLine builds it.
    void AddRow(const TRowText& row, QChar separator, const std::vector<bool>& guarded);
    // Empties it, keeping the memory of its first block for the lines to come.
    void Clear();
    const std::vector<QByteArray>& Blocks() const { return FBlocks; }

private:
    QStringEncoder FEncoder;
    std::vector<QByteArray> FBlocks;
    QString FLine;
};

// Writes lines, each followed by CR LF, as UTF-8 without byte-order mark. The lines are
// encoded into large blocks (no per-line output, and no copy of a whole large file in
// memory), and the file appears complete or not at all.
class TCSVFileWriter
{
public:
    explicit TCSVFileWriter(const QString& fileName);
    // Before the first line only.
    void AddByteOrderMark();
    void AddLine(QStringView line);
    // The data line of row, as BuildDataLine builds it.
    void AddRow(const TRowText& row, QChar separator, const std::vector<bool>& guarded);
    // Lines encoded elsewhere, after those added so far.
    void AddBlocks(const TCSVBlocks& lines);
    // False when the file could not be written; the target is then untouched.
    bool Commit();
    // The system's reason when the file could not be written.
    const QString& ErrorString() const { return FFile.ErrorString(); }

private:
    bool WriteBlock();

    TAtomicFileWriter FFile;
    QStringEncoder FEncoder;
    QByteArray FBlock;
    QString FLine;
};

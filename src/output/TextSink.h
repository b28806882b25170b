#pragma once

#include "platform/AtomicFileWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <memory>
#include <vector>

// Text encoded as UTF-8 into blocks of about a megabyte, so that a file of a million records
// needs neither a write call per record nor its whole text in memory. Every writer of a text
// format writes through one. A sink made with a file name writes each full block to the
// file, which appears complete or not at all (Commit); one made without keeps its blocks, for
// lines that one thread formats while another writes the file (AddBlocks).
class TTextSink
{
public:
    // Keeps its blocks.
    TTextSink();
    // Writes them to the file.
    explicit TTextSink(const QString& fileName);

    // Before anything else: the UTF-8 byte-order mark.
    void AddByteOrderMark();
    // The text as it is: line ends are the caller's.
    void Add(QStringView text);
    // The line, then CR LF.
    void AddLine(QStringView line);
    // At most room bytes, which write(out) puts at out, returning where they end: for text
    // that the caller encodes itself.
    template <typename TWrite>
    void AddBytes(qsizetype room, TWrite write)
    {
        QByteArray& block = Block();
        const qsizetype at = block.size();
        block.resize(at + room);
        block.resize(write(block.data() + at) - block.constData());
        Filled();
    }
    // The blocks a kept sink holds, after what was added so far.
    void AddBlocks(const TTextSink& kept);

    // A kept sink's blocks.
    const std::vector<QByteArray>& Blocks() const { return FBlocks; }
    // Empties a kept sink, keeping the memory of its first block for the text to come.
    void Clear();

    // False when the file could not be written; the target is then untouched.
    bool Commit();
    // The system's reason when the file could not be written.
    QString ErrorString() const;

private:
    QByteArray& Block();
    void Filled();
    void Encode(QStringView text, QByteArray& block);

    std::unique_ptr<TAtomicFileWriter> FFile;
    QStringEncoder FEncoder;
    std::vector<QByteArray> FBlocks;
};

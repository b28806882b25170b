#pragma once

#include "platform/AtomicFileWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

// Writes text as UTF-8 into large blocks, so that a file of a million records needs neither
// a write call per record nor the whole text in memory; the file appears complete or not at
// all. The text goes as it is given: line ends are the caller's.
class TTextFileWriter
{
public:
    explicit TTextFileWriter(const QString& fileName);
    void Add(QStringView text);
    // False when the file could not be written; the target is then untouched.
    bool Commit();
    // The system's reason when the file could not be written.
    const QString& ErrorString() const { return FFile.ErrorString(); }

private:
    TAtomicFileWriter FFile;
    QStringEncoder FEncoder;
    QByteArray FBlock;
};

#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <memory>

// Writes a file so that a failure halfway (full disk, missing folder) never leaves a
// truncated file in place of the old one: a regular file is written to a temporary file in
// the same folder, which replaces the target in one rename once everything is written.
//
// What the name stands for is kept as it is:
// - a symbolic link stays a link; the file it points to is the one replaced;
// - a device or a pipe (also behind a link) is written in place, never replaced by a file;
// - a replaced file keeps its permissions and, when the superuser writes, its owner;
// - a file in a folder that refuses the temporary file is left as it is, and the failure
//   names the folder: written in place, a full disk or a crash would leave it cut short.
class TAtomicFileWriter
{
public:
    explicit TAtomicFileWriter(const QString& fileName);
    ~TAtomicFileWriter();

    // False once anything failed; later writes are then skipped.
    bool Write(QByteArrayView bytes);
    // True when the target now holds everything written.
    bool Commit();
    // The system's reason for the first failure; empty while everything went well.
    const QString& ErrorString() const { return FError; }

private:
    bool Fail();
    void StartWriteBack(qint64 written);

    std::unique_ptr<QFileDevice> FFile;
    bool FInPlace = false;
    bool FOk = false;
    qint64 FWritten = 0;
    qint64 FWrittenBack = 0;
    QString FError;
};

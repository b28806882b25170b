#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// Writes a file through a temporary file in the same folder, which replaces the target in
// one rename once everything is written: a failure halfway (full disk, missing folder)
// leaves the previous file whole and no partial file behind.
class TAtomicFileWriter
{
public:
    explicit TAtomicFileWriter(const QString& fileName);

    // False once anything failed; later writes are then skipped.
    bool Write(QByteArrayView bytes);
    // True when the target now holds everything written.
    bool Commit();

private:
    QSaveFile FFile;
    bool FOk;
};

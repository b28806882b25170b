#include "platform/AtomicFileWriter.h"

#include "platform/UserTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a name finally stands for: a chain of links is followed to its end. A dangling
// link keeps its name; the temporary file's rename then creates the file it points to.
QString FinalTarget(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.isSymLink() ? info.canonicalFilePath() : QString();
    return canonical.isEmpty() ? fileName : canonical;
}

bool IsDeviceOrPipe(const struct stat& status)
{
    return S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode)
           || S_ISSOCK(status.st_mode);
}

// The temporary file takes the place of the old one, so it gets the old one's permissions
// and, where we may give it away, its owner. The owner goes first: changing it clears the
// set-user-id bits that the mode then puts back.
void KeepOwnerAndPermissions(int handle, const struct stat& old)
{
    if (::geteuid() == 0 && ::fchown(handle, old.st_uid, old.st_gid) != 0)
        return;
    ::fchmod(handle, old.st_mode & 07777);
}

// The folder is there but does not let this process make the temporary file; the effective
// user counts, as for the file itself.
bool FolderRefusesNewFiles(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0
           && (errno == EACCES || errno == EROFS);
}

} // namespace

TAtomicFileWriter::TAtomicFileWriter(const QString& fileName)
{
    const QString target = FinalTarget(fileName);
    struct stat old
    {
    };
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    FInPlace = exists && IsDeviceOrPipe(old);
    // Unbuffered, so that every write reaches the system at once and a failure comes with
    // the system's reason: a buffer that fails to flush on a full disk reports "Unknown
    // error". Writers hand over blocks or whole files; the few hundred lines of a language
    // file cost no more than a few hundred calls.
    constexpr QIODevice::OpenMode Mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (FInPlace) {
        FFile = std::make_unique<QFile>(target);
        FOk = FFile->open(Mode);
    } else {
        auto file = std::make_unique<QSaveFile>(target);
        FOk = file->open(Mode);
        if (FOk && exists)
            KeepOwnerAndPermissions(file->handle(), old);
        if (!FOk && FolderRefusesNewFiles(target))
            FError = UserText(TUserText::FolderNotWritable)
                         .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        FFile = std::move(file);
    }
    if (!FOk)
        Fail();
}

TAtomicFileWriter::~TAtomicFileWriter() = default;

bool TAtomicFileWriter::Fail()
{
    if (FError.isEmpty())
        FError = FFile->errorString();
    FOk = false;
    if (!FInPlace)
        static_cast<QSaveFile&>(*FFile).cancelWriting();
    return false;
}

// A disk that fills up takes part of a write without a word; the write of the rest then
// fails with the reason ("No space left on device").
bool TAtomicFileWriter::Write(QByteArrayView bytes)
{
    while (FOk && !bytes.isEmpty()) {
        const qint64 written = FFile->write(bytes.data(), bytes.size());
        if (written <= 0)
            return Fail();
        if (!FInPlace)
            StartWriteBack(written);
        bytes = bytes.sliced(written);
    }
    return FOk;
}

// The commit waits until the file is on the disk. Asking the system to start writing each
// few megabytes as soon as they are written lets the disk work while the rest is made, so
// that the wait at the end is short.
void TAtomicFileWriter::StartWriteBack(qint64 written)
{
    constexpr qint64 WriteBackStep = 4 << 20;
    FWritten += written;
    if (FWritten - FWrittenBack < WriteBackStep || !FFile->flush())
        return;
    ::sync_file_range(FFile->handle(), FWrittenBack, FWritten - FWrittenBack,
                      SYNC_FILE_RANGE_WRITE);
    FWrittenBack = FWritten;
}

bool TAtomicFileWriter::Commit()
{
    // The flush is checked first: QSaveFile (Qt 6.4) commits a file whose final flush
    // failed, which would put a truncated file in place of the old one.
    if (!FOk || !FFile->flush())
        return Fail();
    if (FInPlace) {
        FFile->close();
        return FFile->error() == QFileDevice::NoError || Fail();
    }
    return static_cast<QSaveFile&>(*FFile).commit() || Fail();
}

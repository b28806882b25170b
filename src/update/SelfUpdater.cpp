/*
 * Takes an update from the version check to the start of the new program, and holds the helpers
 * that replace an installed program file and start it. DoUpdate fetches the version file, keeps
 * the setup data and signature in members and hands Proceed to the dialog as a callback. Proceed
 * depends on those members, so DoUpdate has to fill them first; it downloads, verifies, extracts
 * and starts, and the first step that fails ends the chain. During the download FDownloadContinue
 * carries the user's wish to stop between the callbacks and Download.
 */
#include "update/SelfUpdater.h"

#include "platform/AtomicFileWriter.h"
#include "platform/SystemUtils.h"
#include "update/HttpClient.h"
#include "update/VersionFile.h"
#include "update/VersionNumber.h"
#include "update/ZipArchive.h"
#include "update/ZipError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

QString BackupPath(const QString& dest)
{
    // Only the last extension counts as the suffix: "tool.bin" becomes "tool_previous.bin",
    // "a.b.c" becomes "a.b_previous.c", and a name without a dot just gets the ending.
    const QFileInfo info(dest);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.path() + u'/' + info.completeBaseName() + u"_previous"_qs + suffix;
}

// Copies from over to through a temporary file beside it, renamed over to once complete:
// to stays whole at every moment, so a failed copy never loses the installed program (or
// its backup). The copy gets the permissions of from.
bool CopyOver(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    TAtomicFileWriter target(to);
    // The permissions come last because the rename puts a new file at this path; set earlier, they
    // would go to the file being replaced.
    return target.Write(bytes) && target.Commit()
           && QFile::setPermissions(to, source.permissions());
}

// Copies everything the entry yields; true when it ended sound after exactly size bytes.
bool CopyEntry(QIODevice& entry, QFile& out, qint64 size)
{
    char buffer[64 * 1024];
    qint64 copied = 0;
    for (;;) {
        const qint64 count = entry.read(buffer, sizeof buffer);
        // Zero means the end of the entry and a negative count a read error. They must stay apart,
        // and the total is compared so that an entry that ends early is refused.
        if (count == 0)
            return copied == size;
        if (count < 0 || out.write(buffer, count) != count)
            return false;
        copied += count;
    }
}

bool ExtractEntry(const QString& archivePath, const QString& entryName, QFile& out)
{
    try {
        TZipArchive archive;
        archive.OpenArchive(archivePath);
        const TZipEntry* entry = archive.ZipEntries().Find(entryName);
        const std::unique_ptr<QIODevice> stream = archive.OpenFile(entryName);
        // The stream is tested first, so entry is used only after opening has worked. The flush
        // brings out write errors, such as a full disk, that buffering would hide.
        return stream && CopyEntry(*stream, out, entry->CdFile().FUnCompressedSize) && out.flush();
    } catch (const TZipError&) {
        return false;
    }
}

} // namespace

TSelfUpdater::TSelfUpdater(TShowUpdateProc showUpdate, TStartSetupProc startSetup,
                           QByteArray publicKey, TUpdateLimits limits)
    : FShowUpdate(std::move(showUpdate)),
      FStartSetup(std::move(startSetup)),
      FPublicKey(std::move(publicKey)),
      FLimits(limits)
{
    Q_ASSERT(FShowUpdate && FStartSetup);
}

quint16 TSelfUpdater::DoUpdate(const QString& Version, const QString& VersionURL,
                               const QString& SetupURL, const QString& SpecialParams,
                               const QString& SetupName, const QString& ProductURL)
{
    FSetupName = SetupName;
    FSetupURL = SetupURL;
    FParameters = SpecialParams;
    bool cancelled = false;
    // Records that the stop was the user's wish, since HttpGet reports a stopped request as an
    // ordinary failure. HttpGet blocks, so the captured local outlives the calls.
    const THttpStop stop = [this, &cancelled] {
        cancelled = FCheckCancelProc();
        return cancelled;
    };
    // Without a cancel proc an empty THttpStop is passed instead of the lambda, which would call
    // an empty function; HttpGet then also holds user input back.
    const THttpAnswer answer = HttpGet(VersionURL,
                                       {.ReadTimeoutMs = FLimits.VersionReadTimeoutMs,
                                        .TotalTimeoutMs = FLimits.VersionDeadlineMs,
                                        .MaxBodySize = FLimits.MaxVersionFileSize},
                                       FCheckCancelProc ? stop : THttpStop());
    // Must come before the test of Ok: a stopped request is not Ok either and would end as
    // Unreachable.
    if (cancelled)
        return NotChecked;
    if (!answer.Ok) {
        FLastError = answer.Error;
        return Unreachable;
    }
    const TVersionFile file = TVersionFile::Parse(answer.Body);
    if (!IsNewerVersion(file.Version, Version))
        return UpToDate;
    FSignature = file.Signature;
    const TUpdateProceedProc proceed =
        [this](const TUpdateProgressProc& progress, const TUpdateCancelProc& cancel,
               const TUpdateFailureProc& failure) { return Proceed(progress, cancel, failure); };
    const bool installsInPlace =
        !IsInstalledByPackageManager(QCoreApplication::applicationFilePath());
    switch (FShowUpdate(file.Version, file.Description, proceed, ProductURL, ProductURL,
                        installsInPlace)) {
    case mrOk:
        return Started;
    case mrAbort:
        return Failed;
    // Takes mrCancel and any other value the dialog may return.
    default:
        return NotChecked;
    }
}

bool TSelfUpdater::Proceed(const TUpdateProgressProc& aProgressProc,
                           const TUpdateCancelProc& aCancelProc,
                           const TUpdateFailureProc& aFailureProc)
{
    // Stored before the work starts, because DownloadWork and DownloadCancelled read them from the
    // members while the download runs.
    FProgressProc = aProgressProc;
    FCancelProc = aCancelProc;
    FFailureProc = aFailureProc;
    const bool started = DownloadCheckAndStart();
    if (!started && FFailureProc)
        FFailureProc();
    return started;
}

// The folder and everything in it goes again unless the new program was started from it.
bool TSelfUpdater::DownloadCheckAndStart()
{
    QTemporaryDir folder(GetTempFolder() + u"ravelle-update-XXXXXX"_qs);
    if (!folder.isValid())
        return false;
    const QString archive = folder.filePath(FSetupName);
    // The order matters: the signature is checked over the complete archive, and nothing is
    // unpacked from it before that check has passed.
    if (!Download(archive) || !VerifyArchiveSignature(archive, FSignature, FPublicKey))
        return false;
    const QString program = ExtractSetup(archive);
    // splitCommand respects double quotes: the text -a "b c" gives the two arguments -a and b c.
    if (program.isEmpty() || !FStartSetup(program, QProcess::splitCommand(FParameters)))
        return false;
    // With StartElevated the start returns at once, maybe before pkexec has opened the program, so
    // the folder has to outlive this function.
    folder.setAutoRemove(false);
    return true;
}

bool TSelfUpdater::Download(const QString& archivePath)
{
    QFile file(archivePath);
    // NewOnly makes opening fail when something already exists at this path, instead of writing
    // into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    FDownloadContinue = true;
    // The cancel check runs also while no data comes, so that "Later" stops a silent server.
    const bool received = HttpDownload(
        FSetupURL, file,
        {.ReadTimeoutMs = FLimits.DownloadReadTimeoutMs,
         .TotalTimeoutMs = FLimits.DownloadDeadlineMs,
         .MaxBodySize = FLimits.MaxArchiveSize},
        [this](qint64 done, qint64 total) { return DownloadWork(done, total); },
        [this] { return DownloadCancelled(); });
    // The signature check opens the file again by name, so buffered bytes must be written out
    // first; a failed flush counts as a failed download.
    const bool complete = received && FDownloadContinue && file.flush();
    file.close();
    if (!complete)
        file.remove();
    return complete;
}

qint32 TSelfUpdater::DownloadPercent(qint64 received, qint64 total)
{
    if (total <= 0 || total < received)
        return 100;
    const qint64 scaled = received * 100;
    // Rounds in whole numbers: 2 of 3 gives 66 with rest 2, and twice that exceeds 3, so 67. 1 of
    // 8 gives 12 with rest 4, a tie, and the even 12 stays; 3 of 8 gives 37 with the same tie and
    // goes up to 38.
    qint64 percent = scaled / total;
    const qint64 twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && percent % 2 != 0))
        ++percent;
    return qint32(percent);
}

bool TSelfUpdater::DownloadWork(qint64 received, qint64 total)
{
    if (FProgressProc)
        FProgressProc(DownloadPercent(received, total));
    return !DownloadCancelled();
}

bool TSelfUpdater::DownloadCancelled()
{
    // The wish to stop is kept: once the flag is false, later calls report a stop whatever the
    // cancel proc says, until Download sets it again.
    if (FCancelProc && FCancelProc())
        FDownloadContinue = false;
    return !FDownloadContinue;
}

QString TSelfUpdater::ExtractSetup(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    // Only the last extension is dropped: "tool-1.2.zip" gives "tool-1.2", both as the entry
    // looked up and as the file written.
    QString programPath = archive.path() + u'/' + archive.completeBaseName();
    QFile program(programPath);
    if (!program.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    if (!ExtractEntry(archivePath, archive.completeBaseName(), program)) {
        program.remove();
        return QString();
    }
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return programPath;
}

bool TSelfUpdater::IsInstalledByPackageManager(const QString& programPath)
{
    // Links are resolved first, so a link elsewhere that leads into /usr counts as well. The
    // canonical path is empty when the file does not exist; then the path is judged as given.
    const QString canonical = QFileInfo(programPath).canonicalFilePath();
    return (canonical.isEmpty() ? programPath : canonical).startsWith(u"/usr/"_qs);
}

bool TSelfUpdater::StartElevated(const QString& program, const QStringList& arguments)
{
    const bool started =
        geteuid() == 0 ? QProcess::startDetached(program, arguments)
                       : QProcess::startDetached(u"pkexec"_qs, QStringList{program} + arguments);
    // The quit is queued, so it runs only when control is back in the event loop and the callers
    // can still return their results.
    if (started)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    return started;
}

bool TSelfUpdater::CopyMe(const QString& source, const QString& dest)
{
    if (geteuid() != 0)
        return false;
    // Each round waits before it copies, which gives the old program time to end. A copy that does
    // not complete leaves dest as it was, so the next round backs up the old program again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        QThread::msleep(1000);
        CopyOver(dest, BackupPath(dest));
        if (CopyOver(source, dest))
            return true;
    }
    return false;
}

bool TSelfUpdater::StartMe(const QString& location)
{
    QThread::msleep(500);
    return QFileInfo::exists(location) && QProcess::startDetached(location, {});
}

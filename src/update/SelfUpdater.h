#pragma once

#include "update/ArchiveSignature.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The update dialog's view of the download: progress in percent (0 to 100), whether the
// user asked to stop, and the report that the update could not be completed.
using TUpdateProgressProc = std::function<void(qint32 position)>;
using TUpdateCancelProc = std::function<bool()>;
using TUpdateFailureProc = std::function<void()>;
// The step that "Update Now" starts; true when the new version has been started.
using TUpdateProceedProc = std::function<bool(const TUpdateProgressProc&, const TUpdateCancelProc&,
                                              const TUpdateFailureProc&)>;

// The update dialog's results.
enum TUpdateModalResult : quint16 {
    mrOk = 1,     // the new version was started
    mrCancel = 2, // "Later", the close box or Escape
    mrAbort = 3,  // the update failed or was stopped
};

// Shows the update dialog modally and returns its result. With installsInPlace false the
// program belongs to the package manager and is never overwritten: "Update Now" opens
// productURL instead of proceeding.
using TShowUpdateProc = std::function<quint16(
    const QString& version, const QString& description, const TUpdateProceedProc& proceed,
    const QString& productURLLabel, const QString& productURL, bool installsInPlace)>;
// Starts program with administrator rights and the arguments, then asks this application
// to end; false when the program could not be started.
using TStartSetupProc = std::function<bool(const QString& program, const QStringList& arguments)>;

// What the requests of an update may take; tests make them small.
struct TUpdateLimits
{
    // Each wait for data of the version file.
    int VersionReadTimeoutMs = 15000;
    // The whole check: a server that sends a byte now and then ends here.
    int VersionDeadlineMs = 30000;
    // A version file is a few short lines.
    qint64 MaxVersionFileSize = qint64{64} * 1024;
    // The download has no read timeout of its own in principle, but every request here is
    // bounded: a server that stops sending for this long ends the download, and the whole
    // download ends after the deadline.
    int DownloadReadTimeoutMs = 60000;
    int DownloadDeadlineMs = 30 * 60 * 1000;
    // Many times the program's size; an endless answer must not fill the temporary folder.
    qint64 MaxArchiveSize = qint64{256} * 1024 * 1024;
};

// One update check: fetches the version file, offers a newer version in the update dialog,
// and from there downloads the archive, checks its signature, extracts the new program and
// starts it with administrator rights in "setup" mode. Lives for one check.
//
// Nothing unsigned is ever started: the version file's "signature" line must hold the
// base64 Ed25519 signature of the archive under the build's public key. Every file of the
// update lives in a folder of its own in the temporary folder (readable by this user
// only), so that no other user can slip another file in before the program is started
// with administrator rights.
class TSelfUpdater
{
public:
    // DoUpdate's results.
    enum TResult : quint16 {
        UpToDate = 0,
        Started = 1,     // the new version was started and this process is ending
        Failed = 2,      // a newer version exists but the update failed or was stopped
        NotChecked = 3,  // the user closed the dialog, or stopped the check
        Unreachable = 4, // the version file could not be fetched (LastError says why)
    };

    explicit TSelfUpdater(TShowUpdateProc showUpdate, TStartSetupProc startSetup = StartElevated,
                          QByteArray publicKey = UpdatePublicKey(), TUpdateLimits limits = {});

    // Asked every tenth of a second while the version file is awaited; true stops the
    // check, which then ends as NotChecked. Its owner shows the way to stop: user input
    // reaches the windows meanwhile.
    void SetCheckCancelProc(TUpdateCancelProc cancel) { FCheckCancelProc = std::move(cancel); }

    // Checks VersionURL and compares its version with Version (see IsNewerVersion); offers a
    // newer one in the dialog, whose "Update Now" downloads SetupURL, stores it as SetupName
    // and starts the program in it with SpecialParams (a command line). ProductURL is the
    // dialog's link. A failure to fetch the version file gives Unreachable; a check that the
    // cancel proc stopped gives NotChecked.
    quint16 DoUpdate(const QString& Version, const QString& VersionURL, const QString& SetupURL,
                     const QString& SpecialParams, const QString& SetupName,
                     const QString& ProductURL);

    // Why the version file could not be fetched.
    const QString& LastError() const { return FLastError; }

    // The dialog's "Update Now". Calls aFailureProc before returning false.
    bool Proceed(const TUpdateProgressProc& aProgressProc, const TUpdateCancelProc& aCancelProc,
                 const TUpdateFailureProc& aFailureProc);

    // Extracts the program from the archive: the entry named like the archive without its
    // extension, into that path beside the archive, made executable. Returns its path, or an
    // empty text when the entry is missing, damaged or cannot be written (then no file is
    // left behind).
    static QString ExtractSetup(const QString& archivePath);

    // received × 100 / total rounded to the nearest integer, halves to even; 100 when no
    // length was announced (total -1 or 0) or more arrived than announced.
    static qint32 DownloadPercent(qint64 received, qint64 total);

    // Whether the program lies under /usr, where the package manager owns it.
    static bool IsInstalledByPackageManager(const QString& programPath);
    // Through pkexec (directly when already root), then asks the application to quit.
    static bool StartElevated(const QString& program, const QStringList& arguments);

    // Replaces dest with source, keeping the old dest beside it as a backup ("name" becomes
    // "name_previous"). Needs administrator rights (effective user root); tries 4 times, a
    // second apart, while the old program may still be running.
    static bool CopyMe(const QString& source, const QString& dest);
    // Starts location after half a second, when it exists.
    static bool StartMe(const QString& location);

private:
    bool DownloadCheckAndStart();
    bool Download(const QString& archivePath);
    bool DownloadWork(qint64 received, qint64 total);
    bool DownloadCancelled();

    TShowUpdateProc FShowUpdate;
    TStartSetupProc FStartSetup;
    QByteArray FPublicKey;
    TUpdateLimits FLimits;
    TUpdateCancelProc FCheckCancelProc;
    QString FSetupName;
    QString FSetupURL;
    QString FParameters;
    QString FSignature;
    TUpdateProgressProc FProgressProc;
    TUpdateCancelProc FCancelProc;
    TUpdateFailureProc FFailureProc;
    bool FDownloadContinue = false;
    QString FLastError;
};

/*
 * Runs one update check and tells the user how it ended. The long overload shows a waiting dialog,
 * lets TSelfUpdater do the work through callbacks for cancelling, offering the version and
 * starting the setup, and picks a message from the result. The short one supplies the real update
 * dialog and StartElevated and drops the result.
 */
#include "gui/UpdateCheck.h"

#include "gui/SelfUpdateDialog.h"
#include "gui/WindowTexts.h"
#include "platform/SystemUtils.h"

#include <QCoreApplication>
#include <QProgressDialog>

quint16 RunUpdateCheck(QWidget* parent, const TUpdateProduct& product,
                       const TShowUpdateProc& showUpdate, const TStartSetupProc& startSetup,
                       const QByteArray& publicKey, const TUpdateLimits& limits)
{
    // A slow server keeps the program waiting for up to the check's deadline: meanwhile the
    // windows stay alive and this dialog offers to stop.
    QProgressDialog waiting(parent);
    waiting.setObjectName(u"dlgCheckingForUpdates"_qs);
    // The menu text carries a shortcut mark, so the English "Check for &updates..." becomes "Check
    // for updates..." here.
    waiting.setWindowTitle(WindowText(TWindowText::CheckForUpdates).remove(u'&'));
    waiting.setWindowModality(Qt::ApplicationModal);
    waiting.setRange(0, 0);
    waiting.show();
    const TShowUpdateProc offer = [&waiting, &showUpdate](auto&&... arguments) {
        // The wait is over once there is an offer, so its dialog and Cancel button go before the
        // update dialog opens.
        waiting.reset();
        return showUpdate(arguments...);
    };
    TSelfUpdater updater(offer, startSetup, publicKey, limits);
    updater.SetCheckCancelProc([&waiting] { return waiting.wasCanceled(); });
    // The new program, started as "setup" "<this program>", puts itself in this one's place.
    const QString parameters = u"\"setup\" \"%1\""_qs.arg(QCoreApplication::applicationFilePath());
    const quint16 result =
        updater.DoUpdate(product.Version, product.VersionURL, product.DownloadURL, parameters,
                         product.SetupFileName, product.DownloadWebURL);
    // Covers the results that came without an offer; after one, this second reset changes nothing
    // in sight.
    waiting.reset();
    // A result without a branch here is returned with no message.
    if (result == TSelfUpdater::UpToDate)
        ShowMessageBox(WindowText(TWindowText::UpToDate), MB_ICONINFORMATION);
    else if (result == TSelfUpdater::Failed)
        ShowMessageBox(WindowText(TWindowText::UpdatesNotAvailable), MB_ICONINFORMATION);
    else if (result == TSelfUpdater::Unreachable)
        ShowMessageBox(WindowText(TWindowText::UpdateServerUnreachable).arg(updater.LastError()),
                       MB_ICONWARNING);
    return result;
}

void RunUpdateCheck(QWidget* parent, const TUpdateProduct& product)
{
    const TShowUpdateProc dialog = [parent](const QString& version, const QString& description,
                                            const TUpdateProceedProc& proceed, const QString& label,
                                            const QString& url, bool installsInPlace) {
        return TfmSelfUpdate::ShowUpdate(parent, version, description, proceed, label, url,
                                         installsInPlace);
    };
    RunUpdateCheck(parent, product, dialog, TSelfUpdater::StartElevated);
}

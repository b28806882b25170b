#include "gui/UpdateCheck.h"

#include "gui/SelfUpdateDialog.h"
#include "gui/WindowTexts.h"
#include "platform/SystemUtils.h"

#include <QCoreApplication>

quint16 RunUpdateCheck(const TUpdateProduct& product, const TShowUpdateProc& showUpdate,
                       const TStartSetupProc& startSetup, const QByteArray& publicKey)
{
    TSelfUpdater updater(showUpdate, startSetup, publicKey);
    // The new program, started as "setup" "<this program>", puts itself in this one's place.
    const QString parameters = u"\"setup\" \"%1\""_qs.arg(QCoreApplication::applicationFilePath());
    const quint16 result =
        updater.DoUpdate(product.Version, product.VersionURL, product.DownloadURL, parameters,
                         product.SetupFileName, product.DownloadWebURL);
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
    RunUpdateCheck(product, dialog, TSelfUpdater::StartElevated);
}

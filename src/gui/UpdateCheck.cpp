#include "gui/UpdateCheck.h"

#include "gui/SelfUpdateDialog.h"
#include "i18n/CorvaneTranslator.h"
#include "i18n/LanguageFile.h"
#include "platform/SystemUtils.h"

#include <QCoreApplication>

namespace {

// The main window's messages about the check, in its language-file section.
constexpr quint16 UpToDateKey = 10045;
constexpr quint16 NotAvailableKey = 10047;

QString MainWindowText(quint16 key, const QString& builtIn)
{
    for (const QString& line : GetTranslator().GetTranslateStrings(u"TfmMain"_qs)) {
        const TLanguageEntry entry = ParseLanguageEntry(line);
        if (entry.Key == key && !entry.Value.isEmpty())
            return entry.Value;
    }
    return builtIn;
}

} // namespace

quint16 RunUpdateCheck(const TUpdateProduct& product, const TShowUpdateProc& showUpdate,
                       const TStartSetupProc& startSetup, const QByteArray& publicKey)
{
    TSelfUpdater updater(showUpdate, startSetup, publicKey);
    // The new program, started as "setup" "<this program>", puts itself in this one's place.
    const QString parameters = u"\"setup\" \"%1\""_qs.arg(QCoreApplication::applicationFilePath());
    const quint16 result = updater.DoUpdate(product.Version, product.VersionURL, product.DownloadURL, parameters,
                                            product.SetupFileName, product.DownloadWebURL);
    if (result == TSelfUpdater::UpToDate)
        ShowMessageBox(MainWindowText(UpToDateKey, u"The application is up to date"_qs), MB_ICONINFORMATION);
    else if (result == TSelfUpdater::Failed)
        ShowMessageBox(MainWindowText(NotAvailableKey, u"Updates are not available at this moment"_qs),
                       MB_ICONINFORMATION);
    return result;
}

void RunUpdateCheck(QWidget* parent, const TUpdateProduct& product)
{
    const TShowUpdateProc dialog = [parent](const QString& version, const QString& description,
                                            const TUpdateProceedProc& proceed, const QString& label,
                                            const QString& url, bool installsInPlace) {
        return TfmSelfUpdate::ShowUpdate(parent, version, description, proceed, label, url, installsInPlace);
    };
    RunUpdateCheck(product, dialog, TSelfUpdater::StartElevated);
}

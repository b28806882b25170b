#include "app/MyApp.h"

#include "platform/SystemUtils.h"
#include "update/InstallReport.h"

#include <QUrl>

TMyApp::TServers TMyApp::BuildServers()
{
    return {QStringLiteral(RAVELLE_UPDATE_SERVER_URL), QStringLiteral(RAVELLE_WEB_SITE_URL),
            QStringLiteral(RAVELLE_ACTIVATE_URL)};
}

// The version travels in a query. Its tag comes from a file beside the program and may hold
// blanks, "&" or "#", so it is percent-encoded; a plain version such as "3.0.0.2-tag" is
// left as it is.
TMyApp::TMyApp(const QString& version, const TServers& servers)
    : FVersion(version),
      FDownloadWebURL(servers.WebSite + u"/ravelle/download"_qs),
      FSetupFileName(u"Ravelle.zip"_qs),
      FActivateURL(servers.ActivateURL)
{
    const QString query = QString::fromLatin1(QUrl::toPercentEncoding(version));
    FVersionURL = servers.UpdateServer + u"/ravelle.inf?version="_qs + query;
    FDownloadURL = servers.UpdateServer + u"/ravelle.zip?version="_qs + query;
}

const TMyApp& GetMyApp()
{
    static const TMyApp myApp(GetVersionString(), TMyApp::BuildServers());
    return myApp;
}

void ReportInstallation()
{
    SendInstallReport(GetMyApp().ActivateURL(), u"Ravelle"_qs, GetMyApp().Version());
}

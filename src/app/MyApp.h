#pragma once

#include <QString>

// The constants that identify this product and its version to the update and reporting
// services. Set once and never changed.
class TMyApp
{
public:
    // The addresses this build talks to; build settings.
    struct TServers
    {
        QString UpdateServer;
        QString WebSite;
        QString ActivateURL;
    };
    static TServers BuildServers();

    TMyApp(const QString& version, const TServers& servers);

    // The running version text (GetVersionString), e.g. "3.0.0.2" or "3.0.0.2-tag".
    const QString& Version() const { return FVersion; }
    // The update version file; its address ends in the version.
    const QString& VersionURL() const { return FVersionURL; }
    // The update archive; its address ends in the version.
    const QString& DownloadURL() const { return FDownloadURL; }
    // The product's download page on the maker's web site.
    const QString& DownloadWebURL() const { return FDownloadWebURL; }
    // The file name of the update archive.
    const QString& SetupFileName() const { return FSetupFileName; }
    // The web form that receives the first-run install report.
    const QString& ActivateURL() const { return FActivateURL; }

private:
    QString FVersion;
    QString FVersionURL;
    QString FDownloadURL;
    QString FDownloadWebURL;
    QString FSetupFileName;
    QString FActivateURL;
};

// The process-wide constants of the running program, built on the first call.
const TMyApp& GetMyApp();

// Reports this installation to the maker's endpoint (the first-run install report); silent
// and bounded in time.
void ReportInstallation();

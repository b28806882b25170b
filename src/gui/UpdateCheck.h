#pragma once

#include "update/SelfUpdater.h"

#include <QString>

class QWidget;

// What the update check needs to know about the running program (the product constants).
struct TUpdateProduct
{
    QString Version;
    QString VersionURL;
    QString DownloadURL;
    QString SetupFileName;
    QString DownloadWebURL;
};

// Help > "Check for updates...": asks the update server for a newer version and offers it
// in the update dialog over parent. While the server is awaited, a dialog (object name
// "dlgCheckingForUpdates") with a Cancel button stops the check. Always answers the user:
// up to date, the newer version in the dialog, a failed update, or the server that could
// not be reached and why; says nothing more when the user chose "Later" or Cancel.
void RunUpdateCheck(QWidget* parent, const TUpdateProduct& product);

// The same with the dialog, the start of the new program and the limits given, for tests.
// Returns the check's result (TSelfUpdater::TResult).
quint16 RunUpdateCheck(QWidget* parent, const TUpdateProduct& product,
                       const TShowUpdateProc& showUpdate, const TStartSetupProc& startSetup,
                       const QByteArray& publicKey = UpdatePublicKey(),
                       const TUpdateLimits& limits = {});

#include "gui/ShellServices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// An absolute path, or a name that exists relative to the current folder, is a file;
// anything else with a scheme is an address.
QUrl ShellTarget(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (QDir::isAbsolutePath(target) || QFileInfo::exists(target) || url.scheme().isEmpty()
        || !url.isValid())
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return url;
}

} // namespace

bool ShellOpen(const QString& target)
{
    return !target.isEmpty() && QDesktopServices::openUrl(ShellTarget(target));
}

bool OpenURLInBrowser(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

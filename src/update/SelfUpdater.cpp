#include "update/SelfUpdater.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <unistd.h>

namespace {

QString BackupPath(const QString& dest)
{
    const QFileInfo info(dest);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.path() + u'/' + info.completeBaseName() + u"_previous"_qs + suffix;
}

bool CopyOver(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

bool TSelfUpdater::CopyMe(const QString& source, const QString& dest)
{
    if (geteuid() != 0)
        return false;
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

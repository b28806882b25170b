#include "update/SelfUpdater.h"

#include "platform/AtomicFileWriter.h"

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
    return target.Write(bytes) && target.Commit() && QFile::setPermissions(to, source.permissions());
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

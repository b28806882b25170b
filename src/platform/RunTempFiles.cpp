#include "platform/RunTempFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <signal.h>
#include <unistd.h>

namespace {

QString Prefix()
{
    return QCoreApplication::applicationName() + u'-';
}

// The process id a name of ours holds, or 0 for any other name.
pid_t ProcessOf(QStringView name)
{
    const QStringView rest = name.sliced(Prefix().size());
    const qsizetype dash = rest.indexOf(u'-');
    bool ok = false;
    const qlonglong pid = dash > 0 ? rest.first(dash).toLongLong(&ok) : 0;
    return ok && pid > 0 && pid == pid_t(pid) ? pid_t(pid) : 0;
}

// A process we may not signal is still there.
bool HasEnded(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

QString RunTempFileTemplate()
{
    return QDir(QDir::tempPath()).filePath(Prefix() + QString::number(::getpid()) + u"-XXXXXX"_qs);
}

void RemoveTempFilesOfEndedRuns()
{
    const QDir folder(QDir::tempPath());
    for (const QString& name :
         folder.entryList({Prefix() + u"*-*"_qs}, QDir::Files | QDir::Hidden)) {
        const pid_t pid = ProcessOf(name);
        if (pid != 0 && HasEnded(pid))
            QFile::remove(folder.filePath(name));
    }
}

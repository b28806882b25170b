#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the user's configuration folder (XDG_CONFIG_HOME) and home folder (HOME) at a fresh
// temporary folder while the object lives, so that a test never touches the real user's
// settings or documents. Both are restored afterwards.
class TScopedUserFolders
{
public:
    TScopedUserFolders()
    {
        QDir(FRoot.path()).mkpath(QStringLiteral("config"));
        QDir(FRoot.path()).mkpath(QStringLiteral("home"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
        qputenv("HOME", QFile::encodeName(Home()));
    }

    ~TScopedUserFolders()
    {
        Restore("XDG_CONFIG_HOME", FOldConfigHome);
        Restore("HOME", FOldHome);
    }

    TScopedUserFolders(const TScopedUserFolders&) = delete;
    TScopedUserFolders& operator=(const TScopedUserFolders&) = delete;

    // Without a trailing "/".
    QString ConfigHome() const { return FRoot.filePath(QStringLiteral("config")); }
    QString Home() const { return FRoot.filePath(QStringLiteral("home")); }

private:
    // Null when the variable was not set.
    static QByteArray Saved(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
    }

    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray FOldConfigHome = Saved("XDG_CONFIG_HOME");
    QByteArray FOldHome = Saved("HOME");
    QTemporaryDir FRoot;
};

#include "platform/SystemUtils.h"

#include "platform/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

QString& DefaultCaption()
{
    static QString caption;
    return caption;
}

QString WithTrailingSlash(const QString& path)
{
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

// The kernel's link to the running executable works before any application object exists,
// which is when the product constants are built.
QString RunningProgram()
{
    return QFileInfo(u"/proc/self/exe"_qs).symLinkTarget();
}

// The installer may leave "origin.txt" beside the program to tag where this copy came from.
QString OriginTag(const QString& fileName)
{
    constexpr qsizetype MaxTagLength = 50;
    // Enough bytes for 50 UTF-16 units in UTF-8 and a byte-order mark.
    constexpr qint64 MaxBytes = 4 * MaxTagLength + 3;
    // Only a regular file is read: opening a pipe would block the program's start.
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString head = decoder(file.read(MaxBytes));
    return TrimBlank(FirstLine(head).left(MaxTagLength)).toString();
}

} // namespace

QString GetVersionString(const QString& fileName)
{
    const QString program = RunningProgram();
    const QString file = fileName.isEmpty() ? program : fileName;
    QString version = IsSameFile(file, program) ? QStringLiteral(RAVELLE_VERSION) : QString();
    const QString tag = OriginTag(QFileInfo(file).dir().filePath(u"origin.txt"_qs));
    if (!tag.isEmpty())
        version += u'-' + tag;
    return version;
}

bool ReadRegularFile(const QString& fileName, qint64 maxBytes, QByteArray& bytes)
{
    Q_ASSERT(maxBytes >= 0);
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray read = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || read.size() > maxBytes)
        return false;
    bytes = std::move(read);
    return true;
}

QString GetDataFolder(const QString& product, const QString& base)
{
    const QString root = base.isEmpty() ? GetDocumentsFolder() : WithTrailingSlash(base);
    QString folder = root + product + u'/';
    QDir().mkpath(folder);
    return folder;
}

void SetMessageBoxCaption(const QString& caption)
{
    DefaultCaption() = caption;
}

int ShowMessageBox(const QString& text, int flags, const QString& caption)
{
    return SendToMessageBoxSink(text, flags, caption.isEmpty() ? DefaultCaption() : caption);
}

QString GetSpecialFolderPath(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

QString GetDocumentsFolder()
{
    return WithTrailingSlash(GetSpecialFolderPath(QStandardPaths::DocumentsLocation));
}

QString GetTempFolder()
{
    return WithTrailingSlash(QDir::tempPath());
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first
    {
    };
    struct stat second
    {
    };
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

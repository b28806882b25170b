// The writer against real files, folders, links and pipes in a temporary folder.
#include "platform/AtomicFileWriter.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

bool WriteAtomically(const QString& fileName, const QByteArray& bytes)
{
    TAtomicFileWriter writer(fileName);
    return writer.Write(bytes) && writer.Commit();
}

struct stat Status(const QString& fileName)
{
    struct stat status
    {
    };
    ::lstat(QFile::encodeName(fileName).constData(), &status);
    return status;
}

// Reads a pipe to its end on another thread, as the program at its other end would.
class TPipeReader
{
public:
    explicit TPipeReader(const QString& fileName)
        : FThread([this, fileName] { FBytes = FileBytes(fileName); })
    {
    }
    QByteArray Bytes()
    {
        FThread.join();
        return FBytes;
    }

private:
    QByteArray FBytes;
    std::thread FThread;
};

// Acts as another user for the duration, so that the superuser's tests meet the folder
// permissions an ordinary user meets.
class TEffectiveUser
{
public:
    explicit TEffectiveUser(uid_t user)
    {
        FOk = user == FOldUser || (::setegid(gid_t(user)) == 0 && ::seteuid(user) == 0);
    }
    ~TEffectiveUser()
    {
        QVERIFY(::seteuid(FOldUser) == 0);
        QVERIFY(::setegid(FOldGroup) == 0);
    }
    bool Ok() const { return FOk; }

private:
    uid_t FOldUser = ::geteuid();
    gid_t FOldGroup = ::getegid();
    bool FOk = false;
};

} // namespace

class TestAtomicFileWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FDir;

    QString Path(const QString& name) const { return FDir->filePath(name); }

private slots:
    void init() { FDir = std::make_unique<QTemporaryDir>(); }

    void replacesAFileAndLeavesNothingElse()
    {
        WriteFileBytes(Path(u"out.csv"_qs), "an older, longer text");
        QVERIFY(WriteAtomically(Path(u"out.csv"_qs), "new"));
        QCOMPARE(FileBytes(Path(u"out.csv"_qs)), QByteArray("new"));
        QCOMPARE(
            QDir(FDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"out.csv"_qs});
    }

    // A large file is handed to the disk in steps while it is written; what arrives is
    // every write, in order, and only once committed.
    void largeFileInManyWrites()
    {
        QByteArray expected;
        TAtomicFileWriter writer(Path(u"large.csv"_qs));
        for (int i = 0; i < 12; ++i) {
            const QByteArray block(1 << 20, char('a' + i));
            QVERIFY(writer.Write(block));
            expected += block;
        }
        QVERIFY(!QFileInfo::exists(Path(u"large.csv"_qs)));
        QVERIFY(writer.Commit());
        QVERIFY(FileBytes(Path(u"large.csv"_qs)) == expected);
    }

    // A link to a file: the file behind it is replaced, the link stays a link. Also through
    // a chain of links, and a dangling link creates the file it points to.
    void linksStayLinks_data()
    {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("one link") << QStringList{u"out.csv"_qs} << true;
        QTest::newRow("chain of links") << QStringList{u"out.csv"_qs, u"middle"_qs} << true;
        QTest::newRow("dangling link") << QStringList{u"out.csv"_qs} << false;
    }

    void linksStayLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, targetExists);
        QDir().mkdir(Path(u"real"_qs));
        const QString target = Path(u"real/target.csv"_qs);
        if (targetExists)
            WriteFileBytes(target, "old contents");
        QString pointsTo = target;
        for (qsizetype i = links.size() - 1; i >= 0; --i) {
            QVERIFY(QFile::link(pointsTo, Path(links[i])));
            pointsTo = Path(links[i]);
        }
        QVERIFY(WriteAtomically(Path(u"out.csv"_qs), "new"));
        QCOMPARE(FileBytes(target), QByteArray("new"));
        for (const QString& link : links)
            QVERIFY(QFileInfo(Path(link)).isSymLink());
        QCOMPARE(QDir(Path(u"real"_qs))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"target.csv"_qs});
    }

    // A pipe, directly or behind a link, is written in place: the program reading it gets
    // the text, and the pipe stays a pipe.
    void pipesAreWrittenInPlace_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("pipe") << false;
        QTest::newRow("link to a pipe") << true;
    }

    void pipesAreWrittenInPlace()
    {
        QFETCH(bool, throughLink);
        const QString pipe = Path(u"pipe"_qs);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString name = throughLink ? Path(u"out.csv"_qs) : pipe;
        if (throughLink)
            QVERIFY(QFile::link(pipe, name));
        TPipeReader reader(pipe);
        QVERIFY(WriteAtomically(name, "through the pipe"));
        QCOMPARE(reader.Bytes(), QByteArray("through the pipe"));
        QVERIFY(S_ISFIFO(Status(pipe).st_mode));
        QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
    }

    void replacedFileKeepsPermissionsAndOwner()
    {
        const QString name = Path(u"out.csv"_qs);
        WriteFileBytes(name, "old");
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0640), 0);
        const bool superuser = ::geteuid() == 0;
        if (superuser)
            QCOMPARE(::chown(QFile::encodeName(name).constData(), Nobody, Nobody), 0);
        QVERIFY(WriteAtomically(name, "new"));
        QCOMPARE(FileBytes(name), QByteArray("new"));
        QCOMPARE(Status(name).st_mode & 07777, mode_t(0640));
        if (superuser) {
            QCOMPARE(Status(name).st_uid, Nobody);
            QCOMPARE(Status(name).st_gid, gid_t(Nobody));
        }
    }

    // The folder refuses the temporary file but the file itself may be written: written in
    // place, a disk that fills up would leave it cut short, so it is left as it is and the
    // failure names the folder. A new file in such a folder cannot be made at all.
    void folderWithoutWritePermission_data()
    {
        QTest::addColumn<qint64>("spaceLeft");
        QTest::newRow("room enough") << qint64(-1);
        QTest::newRow("disk fills up") << qint64(4096);
    }

    void folderWithoutWritePermission()
    {
        QFETCH(qint64, spaceLeft);
        QVERIFY(QFile::setPermissions(FDir->path(), QFile::ReadOwner | QFile::WriteOwner
                                                        | QFile::ExeOwner | QFile::ReadOther
                                                        | QFile::ExeOther));
        const QString folder = Path(u"locked"_qs);
        QVERIFY(QDir().mkdir(folder));
        const QString name = folder + u"/out.csv"_qs;
        WriteFileBytes(name, "old");
        const bool superuser = ::geteuid() == 0;
        if (superuser) {
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), Nobody, Nobody), 0);
            QCOMPARE(::chown(QFile::encodeName(name).constData(), Nobody, Nobody), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        {
            TEffectiveUser user(superuser ? Nobody : ::geteuid());
            QVERIFY(user.Ok());
            for (const QString& target : {name, folder + u"/new.csv"_qs}) {
                TAtomicFileWriter writer(target);
                std::optional<TFileSizeLimit> limit;
                if (spaceLeft >= 0)
                    limit.emplace(spaceLeft);
                writer.Write(QByteArray(100000, 'x'));
                QVERIFY(!writer.Commit());
                QVERIFY2(writer.ErrorString().contains(folder), qPrintable(writer.ErrorString()));
            }
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(FileBytes(name), QByteArray("old"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"out.csv"_qs});
    }

    // The disk fills up halfway: the previous file stays whole, also behind a link, and the
    // system's reason is given.
    // A disk that fills part of the way through (a file size limit stands in for it; a
    // full device is /dev/full): the write fails with the system's reason, and a file that
    // was there stays as it was.
    void fullDiskNamesTheReasonAndLeavesThePreviousFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("file, one piece") << u"file"_qs << 100000 << EFBIG;
        QTest::newRow("file, small pieces") << u"file"_qs << 100 << EFBIG;
        QTest::newRow("link to a file") << u"link"_qs << 100000 << EFBIG;
        QTest::newRow("full device") << u"/dev/full"_qs << 100000 << ENOSPC;
        QTest::newRow("full device, small pieces") << u"/dev/full"_qs << 100 << ENOSPC;
    }

    void fullDiskNamesTheReasonAndLeavesThePreviousFile()
    {
        QFETCH(QString, target);
        QFETCH(int, pieceSize);
        QFETCH(int, errorCode);
        const bool file = target == u"file" || target == u"link";
        const QString previous = Path(u"target.csv"_qs);
        WriteFileBytes(previous, "previous");
        const QString name = target == u"file" ? previous : Path(u"out.csv"_qs);
        if (target != u"file")
            QVERIFY(QFile::link(file ? previous : target, name));
        TAtomicFileWriter writer(name);
        {
            TFileSizeLimit limit(4096);
            // Writes after the failure are skipped.
            for (int written = 0; written < 100000; written += pieceSize)
                writer.Write(QByteArray(pieceSize, 'x'));
            QVERIFY(!writer.Commit());
        }
        QCOMPARE(writer.ErrorString(), QString::fromLocal8Bit(std::strerror(errorCode)));
        QCOMPARE(FileBytes(previous), QByteArray("previous"));
        QCOMPARE(QFileInfo(name).isSymLink(), target != u"file");
    }

    void folderInsteadOfFileFails()
    {
        QVERIFY(QDir().mkdir(Path(u"folder.csv"_qs)));
        TAtomicFileWriter writer(Path(u"folder.csv"_qs));
        QVERIFY(!writer.Write("x"));
        QVERIFY(!writer.Commit());
        QVERIFY(!writer.ErrorString().isEmpty());
        QVERIFY(QFileInfo(Path(u"folder.csv"_qs)).isDir());
    }
};

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "TestAtomicFileWriter.moc"

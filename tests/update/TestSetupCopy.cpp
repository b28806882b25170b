// Setup mode's copy of a new program over the installed one, with real files.
#include "update/SelfUpdater.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Gives the file the rights of a program that its owner can run. The helper must return void,
// because a failed QVERIFY returns from it; the test is then marked as failed, but its body goes
// on.
void WriteProgram(const QString& fileName, const QByteArray& bytes)
{
    WriteFileBytes(fileName, bytes);
    QVERIFY(
        QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

class TestSetupCopy : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test, and a skip here skips that test.
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("setup mode copies only with the superuser's rights");
    }

    void replacesTheProgramAndKeepsABackup()
    {
        QTemporaryDir dir;
        const QString installed = dir.filePath(u"ravelle"_qs);
        WriteProgram(installed, "old program");
        WriteProgram(dir.filePath(u"download"_qs), "new program");
        QVERIFY(TSelfUpdater::CopyMe(dir.filePath(u"download"_qs), installed));
        QCOMPARE(FileBytes(installed), QByteArray("new program"));
        QVERIFY(QFileInfo(installed).isExecutable());
        // The backup lies beside the program, under its name with "_previous" added.
        QCOMPARE(FileBytes(dir.filePath(u"ravelle_previous"_qs)), QByteArray("old program"));
    }

    // The disk fills up while the new program is copied: the installed program and its
    // backup are still there, whole.
    void failedCopyKeepsTheInstalledProgram()
    {
        QTemporaryDir dir;
        const QString installed = dir.filePath(u"ravelle"_qs);
        WriteProgram(installed, "old program");
        WriteProgram(dir.filePath(u"download"_qs), QByteArray(100000, 'n'));
        {
            // The 11 bytes of the old program fit below the limit of 4096, so the backup can be
            // written, while the 100,000 bytes of the new one cannot. The block ends the limit
            // before the files are checked.
            TFileSizeLimit limit(4096);
            QVERIFY(!TSelfUpdater::CopyMe(dir.filePath(u"download"_qs), installed));
        }
        QCOMPARE(FileBytes(installed), QByteArray("old program"));
        QVERIFY(QFileInfo(installed).isExecutable());
        QCOMPARE(FileBytes(dir.filePath(u"ravelle_previous"_qs)), QByteArray("old program"));
    }
};

QTEST_GUILESS_MAIN(TestSetupCopy)
#include "TestSetupCopy.moc"

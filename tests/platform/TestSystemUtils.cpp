/*
 * Checks version strings, folder paths and message boxes against real files, the process
 * environment and the real standard error. Qt Test calls init and cleanup around each test
 * function and each data row, so the user folders, the message box caption and the sink start
 * afresh. Version tests place an origin.txt beside a link to the running test program and read the
 * tag back through GetVersionString. Message box tests either install a sink that records what it
 * is given, or leave it empty and capture the text written to standard error.
 */
#include "platform/SystemUtils.h"

#include "support/ScopedUserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The macro must expand to a plain string literal, since QStringLiteral joins it to a UTF-16
// prefix at compile time.
const QString Version = QStringLiteral(RAVELLE_EXPECTED_VERSION);

// Standard error goes to a file while the object lives.
class TCapturedStandardError
{
public:
    TCapturedStandardError()
    {
        // Text still buffered from before the capture would otherwise be flushed into the file and
        // show up in Text().
        std::fflush(stderr);
        FSaved = ::dup(STDERR_FILENO);
        QVERIFY(FFile.open());
        ::dup2(FFile.handle(), STDERR_FILENO);
    }
    ~TCapturedStandardError() { Restore(); }

    // Ends the capture as well as returning it: whatever is written to standard error afterwards
    // goes to the original destination.
    QByteArray Text()
    {
        Restore();
        // The duplicated descriptor shares its file offset with FFile, so what was written through
        // standard error left it at the end.
        FFile.seek(0);
        return FFile.readAll();
    }

private:
    // Runs from both Text() and the destructor. Setting FSaved to -1 makes the second call do
    // nothing, so a closed descriptor is never used again.
    void Restore()
    {
        if (FSaved < 0)
            return;
        // Flushed while the descriptor still points to the file, or buffered text would miss the
        // capture and appear on the restored standard error.
        std::fflush(stderr);
        ::dup2(FSaved, STDERR_FILENO);
        ::close(FSaved);
        FSaved = -1;
    }

    QTemporaryFile FFile;
    int FSaved = -1;
};

struct TShownBox
{
    QString Text;
    int Flags = -1;
    QString Caption;
};

} // namespace

class TestSystemUtils : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TScopedUserFolders> FFolders;

    // A folder that holds a link to the running program, so that it looks like the
    // program's own folder.
    QString ProgramInFolder(const QString& folder)
    {
        // A link and not a copy: a copy of the program has no version, as otherFilesHaveNoVersion
        // checks, while a link still leads to the running program and has a folder of its own for
        // origin.txt.
        const QString link = folder + u"/ravelle"_qs;
        QFile::link(QCoreApplication::applicationFilePath(), link);
        return link;
    }

private slots:
    void init()
    {
        FFolders = std::make_unique<TScopedUserFolders>();
        SetMessageBoxCaption(QString());
        // An empty sink is what messageBoxOnStandardError relies on. It also drops the lambda from
        // messageBoxCaption, which refers to a local variable of that test.
        SetMessageBoxSink(TMessageBoxSink());
    }

    // Ends the old folders before init builds new ones; the assignment in init alone would
    // construct the new object before destroying the old.
    void cleanup() { FFolders.reset(); }

    void versionOfTheRunningProgram()
    {
        // A tag file beside the test program would add a suffix and make both comparisons below
        // fail.
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + u"/origin.txt"_qs));
        QCOMPARE(GetVersionString(), Version);
        QCOMPARE(GetVersionString(QCoreApplication::applicationFilePath()), Version);
    }

    void originTag_data()
    {
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<QString>("version");
        QTest::newRow("tag") << QByteArray("beta\n") << Version + u"-beta"_qs;
        QTest::newRow("first line only") << QByteArray("beta\r\nsecond\n") << Version + u"-beta"_qs;
        QTest::newRow("lone carriage return")
            << QByteArray("beta\rsecond") << Version + u"-beta"_qs;
        QTest::newRow("no line break") << QByteArray("beta") << Version + u"-beta"_qs;
        QTest::newRow("blanks trimmed") << QByteArray(" \t beta  \n") << Version + u"-beta"_qs;
        // The first line counts even when blank: the tag on the second line is not searched for.
        QTest::newRow("blank first line") << QByteArray("\nbeta\n") << Version;
        QTest::newRow("only blanks") << QByteArray("   \n") << Version;
        QTest::newRow("empty file") << QByteArray() << Version;
        // 48 x, 2 blanks and 30 y: the cut to 50 keeps the x and the blanks, and trimming after
        // the cut leaves 48 x.
        QTest::newRow("80 characters: the first 50, trimmed")
            << QByteArray(48, 'x') + QByteArray("  ") + QByteArray(30, 'y')
            << Version + u'-' + QString(48, u'x');
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "beta")
                                         << Version + u"-beta"_qs;
        QTest::newRow("non-ASCII") << QByteArray("caf\xC3\xA9") << Version + u"-café"_qs;
        // 60 characters take 120 bytes in UTF-8; 50 whole characters remain, so the limit counts
        // characters and not bytes.
        QTest::newRow("50 non-ASCII characters")
            << QByteArray("\xC3\xA9").repeated(60) << Version + u'-' + QString(50, u'é');
    }

    void originTag()
    {
        QFETCH(QByteArray, origin);
        QFETCH(QString, version);
        QTemporaryDir folder;
        const QString program = ProgramInFolder(folder.path());
        QFile file(folder.filePath(u"origin.txt"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(origin);
        // Closing writes out the buffered bytes before GetVersionString reads the file by name.
        file.close();
        QCOMPARE(GetVersionString(program), version);
    }

    // Neither blocks nor adds a tag.
    void originThatIsNotAFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("folder") << false;
        QTest::newRow("pipe") << true;
    }

    void originThatIsNotAFile()
    {
        QFETCH(bool, pipe);
        QTemporaryDir folder;
        const QString program = ProgramInFolder(folder.path());
        const QString origin = folder.filePath(u"origin.txt"_qs);
        // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang
        // the test.
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(origin).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(origin));
        QCOMPARE(GetVersionString(program), Version);
    }

    // Only the running program carries this build's version on this platform.
    void otherFilesHaveNoVersion()
    {
        QTemporaryDir folder;
        const QString other = folder.filePath(u"other"_qs);
        // The copy has the same contents as the running program, so its empty version shows that
        // the contents alone do not decide.
        QFile::copy(QCoreApplication::applicationFilePath(), other);
        QCOMPARE(GetVersionString(other), QString());
        QCOMPARE(GetVersionString(folder.filePath(u"missing"_qs)), QString());
    }

    void dataFolder_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("folder");
        QTest::newRow("without delimiter") << u"/Data"_qs << u"/Data/Ravelle/"_qs;
        QTest::newRow("with delimiter") << u"/Data/"_qs << u"/Data/Ravelle/"_qs;
        QTest::newRow("missing parents") << u"/a/b/c"_qs << u"/a/b/c/Ravelle/"_qs;
    }

    void dataFolder()
    {
        QFETCH(QString, base);
        QFETCH(QString, folder);
        const QString root = FFolders->Home();
        QCOMPARE(GetDataFolder(u"Ravelle"_qs, root + base), root + folder);
        QVERIFY(QFileInfo(root + folder).isDir());
    }

    void dataFolderWithoutBaseIsInTheDocuments()
    {
        const QString documents = FFolders->Home() + u"/Documents/"_qs;
        QCOMPARE(GetDocumentsFolder(), documents);
        QCOMPARE(GetSpecialFolderPath(QStandardPaths::DocumentsLocation),
                 FFolders->Home() + u"/Documents"_qs);
        QCOMPARE(GetDataFolder(u"Ravelle"_qs, QString()), documents + u"Ravelle/"_qs);
        QVERIFY(QFileInfo(documents + u"Ravelle"_qs).isDir());
    }

    void dataFolderThatCannotBeCreatedIsNotReported()
    {
        // A plain file as the base makes creating a folder below it impossible, even for the
        // superuser. The path is still returned in full.
        const QString file = FFolders->Home() + u"/file"_qs;
        QFile(file).open(QIODevice::WriteOnly);
        QCOMPARE(GetDataFolder(u"Ravelle"_qs, file), file + u"/Ravelle/"_qs);
        QVERIFY(QFileInfo(file).isFile());
    }

    void tempFolder()
    {
        // qgetenv gives an empty array both for an unset and for an empty variable, so this is
        // needed to restore the right one.
        const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(FFolders->Home()));
        const QString folder = GetTempFolder();
        if (wasSet)
            qputenv("TMPDIR", saved);
        else
            qunsetenv("TMPDIR");
        // Compared only after TMPDIR is restored, because a failing QCOMPARE returns from the test
        // at once.
        QCOMPARE(folder, FFolders->Home() + u'/');
    }

    void messageBoxCaption()
    {
        TShownBox shown;
        SetMessageBoxSink([&shown](const QString& text, int flags, const QString& caption) {
            shown = {text, flags, caption};
            // Neither call below offers a Retry button, so getting IDRETRY back proves that the
            // answer comes from the sink.
            return IDRETRY;
        });
        QCOMPARE(ShowMessageBox(u"before start-up"_qs, MB_OK), IDRETRY);
        QCOMPARE(shown.Caption, QString());
        SetMessageBoxCaption(u"Ravelle"_qs);
        QCOMPARE(ShowMessageBox(u"Cannot open the file"_qs, MB_ICONERROR), IDRETRY);
        QCOMPARE(shown.Text, u"Cannot open the file"_qs);
        QCOMPARE(shown.Flags, MB_ICONERROR);
        QCOMPARE(shown.Caption, u"Ravelle"_qs);
        ShowMessageBox(u"x"_qs, MB_OK, u"Own caption"_qs);
        QCOMPARE(shown.Caption, u"Own caption"_qs);
    }

    void buttons_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::newRow("OK") << MB_OK << QList<int>{IDOK} << IDOK;
        QTest::newRow("OK, icon") << (MB_OK | MB_ICONINFORMATION) << QList<int>{IDOK} << IDOK;
        QTest::newRow("OK Cancel") << MB_OKCANCEL << QList<int>{IDOK, IDCANCEL} << IDOK;
        QTest::newRow("Yes No") << (MB_YESNO | MB_ICONQUESTION) << QList<int>{IDYES, IDNO} << IDYES;
        QTest::newRow("Yes No, second default")
            << (MB_YESNO | MB_DEFBUTTON2) << QList<int>{IDYES, IDNO} << IDNO;
        QTest::newRow("Yes No Cancel, third default")
            << (MB_YESNOCANCEL | MB_DEFBUTTON3) << QList<int>{IDYES, IDNO, IDCANCEL} << IDCANCEL;
        QTest::newRow("Abort Retry Ignore")
            << MB_ABORTRETRYIGNORE << QList<int>{IDABORT, IDRETRY, IDIGNORE} << IDABORT;
        QTest::newRow("Retry Cancel") << MB_RETRYCANCEL << QList<int>{IDRETRY, IDCANCEL} << IDRETRY;
        // The flags ask for the third button where only one exists, so the default falls back to
        // the first, IDOK.
        QTest::newRow("default beyond the buttons")
            << (MB_OK | MB_DEFBUTTON3) << QList<int>{IDOK} << IDOK;
    }

    void buttons()
    {
        QFETCH(int, flags);
        QFETCH(QList<int>, buttons);
        QFETCH(int, defaultButton);
        QCOMPARE(MessageBoxButtons(flags), buttons);
        QCOMPARE(MessageBoxDefaultButton(flags), defaultButton);
    }

    // With no display the text goes to standard error and the default button answers.
    void messageBoxOnStandardError()
    {
        SetMessageBoxCaption(u"Ravelle"_qs);
        TCapturedStandardError captured;
        QCOMPARE(ShowMessageBox(u"Cannot open the file"_qs, MB_ICONERROR), IDOK);
        QCOMPARE(ShowMessageBox(u"Replace?"_qs, MB_YESNO | MB_DEFBUTTON2, u"Zürich"_qs), IDNO);
        // The first box used the caption set above, the second its own. Each made one line of
        // caption, colon and text, encoded as UTF-8.
        QCOMPARE(captured.Text(),
                 QByteArray("Ravelle: Cannot open the file\nZ\xC3\xBCrich: Replace?\n"));
    }
};

QTEST_GUILESS_MAIN(TestSystemUtils)
#include "TestSystemUtils.moc"

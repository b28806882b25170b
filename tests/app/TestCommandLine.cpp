// Runs the built ravelle program as a user would and checks the CSV files it writes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Data(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> Lines(const QByteArray& csv)
{
    QList<QByteArray> lines = csv.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct TRun
{
    int ExitCode = -1;
    QByteArray Errors;
    QByteArray Output = {};
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FDir;

    QString Path(const QString& name) const { return FDir->filePath(name); }

    // Settings of a user of our own: the real user's folder is never touched.
    void WriteSettings(const QByteArray& ini)
    {
        QDir().mkpath(Path(u"config/Tamberlin"_qs));
        QFile file(Path(u"config/Tamberlin/Ravelle.ini"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    TRun Run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, Path(u"config"_qs));
        environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        environment.remove(u"DISPLAY"_qs);
        environment.remove(u"WAYLAND_DISPLAY"_qs);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(FDir->path());
        process.start(QStringLiteral(RAVELLE_EXECUTABLE), arguments);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError(), process.readAllStandardOutput()};
    }

    void CopyInto(const QString& fixture, const QString& name)
    {
        QVERIFY(QFile::copy(Data(fixture), Path(name)));
    }

private slots:
    void init() { FDir = std::make_unique<QTemporaryDir>(); }

    void convertsOneFile_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sample statement") << u"../../samples/checking.qfx"_qs << QByteArray()
                                          << u"cli/checking-qfx.csv"_qs;
        QTest::newRow("separator, quote, 11 and 12 digits")
            << u"cli/quoting.ofx"_qs << QByteArray() << u"cli/quoting.csv"_qs;
        QTest::newRow("clean mode and R prefix from the settings")
            << u"cli/quoting.ofx"_qs << QByteArray("[main]\ncleanforquotes=1\nfixreferences=1\n")
            << u"cli/quoting-clean-r.csv"_qs;
    }

    void convertsOneFile()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        if (!settings.isEmpty())
            WriteSettings(settings);
        const QString name = QFileInfo(input).fileName();
        CopyInto(input, name);
        const TRun run = Run({name, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(Contents(Path(u"out.csv"_qs)), Contents(Data(expected)));
    }

    void firstRunIsRemembered()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QCOMPARE(Run({u"q.ofx"_qs, u"out.csv"_qs}).ExitCode, 0);
        QVERIFY(Contents(Path(u"config/Tamberlin/Ravelle.ini"_qs)).contains("installed="));
    }

    void patternsLoadInCommandLineOrder()
    {
        QDir().mkdir(Path(u"in"_qs));
        CopyInto(u"cli/quoting.ofx"_qs, u"in/b-quoting.ofx"_qs);
        CopyInto(u"ofx/two-statements.ofx"_qs, u"in/a-two.ofx"_qs);
        CopyInto(u"ofx/checking-sgml.ofx"_qs, u"in/a-checking.ofx"_qs);
        QDir().mkdir(Path(u"in/a-folder.ofx"_qs)); // folders are skipped
        const TRun run = Run({u"in/b-*.ofx"_qs, u"in/a-*.ofx"_qs, u"missing-*.qif"_qs, u"OUT.CSV"_qs});
        QCOMPARE(run.ExitCode, 0);

        const QList<QByteArray> lines = Lines(Contents(Path(u"OUT.CSV"_qs)));
        QCOMPARE(lines.size(), 1 + 3 + 3 + 3);
        for (int row = 1; row < lines.size(); ++row)
            QVERIFY(lines[row].startsWith(QByteArray::number(row) + ','));
        // The first pattern's file comes first; the second pattern's two files follow in
        // the order the folder lists them.
        for (int row = 1; row <= 3; ++row)
            QVERIFY(lines[row].endsWith("b-quoting.ofx\r"));
        for (int row = 4; row < lines.size(); ++row)
            QVERIFY(lines[row].contains(",a-"));
    }

    void missingInputGivesHeaderOnly()
    {
        const TRun run = Run({u"no-such-file.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QList<QByteArray> lines = Lines(Contents(Path(u"out.csv"_qs)));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("Row #,Date,Payee"));
    }

    void unreadableInputIsReportedAndSkipped()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QDir().mkdir(Path(u"folder.ofx"_qs));
        QFile text(Path(u"notes.txt"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        const TRun run = Run({u"notes.txt"_qs, u"q.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Errors.contains("no bank or credit card transactions"));
        QCOMPARE(Lines(Contents(Path(u"out.csv"_qs))).size(), 4);
    }

    void unwritableOutputFailsAndLeavesNoFile()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QFile blocker(Path(u"not-a-folder"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QDir().mkdir(Path(u"folder.csv"_qs));

        for (const QString& output : {u"not-a-folder/out.csv"_qs, u"folder.csv"_qs}) {
            const TRun run = Run({u"q.ofx"_qs, output});
            QVERIFY(run.ExitCode != 0);
            QVERIFY(run.Errors.contains("Cannot save to this file"));
        }
        QCOMPARE(QDir(FDir->path()).entryList({u"*.csv"_qs}, QDir::Files), QStringList());
        QCOMPARE(QDir(Path(u"folder.csv"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Every other command line opens the window; these two answer without a display.
    void versionAndHelpNeedNoDisplay()
    {
        const TRun version = Run({u"--version"_qs});
        QCOMPARE(version.ExitCode, 0);
        QCOMPARE(version.Output, QByteArray("Ravelle " RAVELLE_EXPECTED_VERSION "\n"));
        const TRun help = Run({u"--help"_qs});
        QCOMPARE(help.ExitCode, 0);
        QVERIFY(help.Output.contains("usage: ravelle [FILE...]"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"

// Runs the built ravelle program as a user would and checks the CSV and PDF files it writes.
#include "support/FileBytes.h"
#include "support/Fixture.h"
#include "support/FileSizeLimit.h"
#include "support/PdfReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// RAVELLE_TEST_DATA must be a string literal from the build, since the slash is joined to it by
// the compiler. A name may climb out of that folder, as "../../samples/checking.qfx" does to reach
// the samples.
QString Data(const QString& name)
{
    return QStringLiteral(RAVELLE_TEST_DATA "/") + name;
}

// An empty result stands for an empty file as well as for one that cannot be opened. Tests for
// which the difference matters also check the exit code or QFile::exists. The file is read without
// text translation, so the carriage returns of a CSV file stay in the bytes.
QByteArray Contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splits at the line feed alone, so a CSV line keeps its carriage return and tests compare with
// "\r" at the end. For example "a\r\nb\r\n" gives "a\r" and "b\r". Empty input gives an empty
// list, on which first() must not be called.
QList<QByteArray> Lines(const QByteArray& csv)
{
    QList<QByteArray> lines = csv.split('\n');
    // The line feed that ends the last line makes split() add one empty piece, which would count
    // as a row. One such piece is dropped and no more, so a blank line written before the end
    // would still show in the count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What one run of the program left behind. Run() fills it by position, so the order of the fields
// is part of its contract: standard error comes before standard output.
struct TRun
{
    // Stays -1 when the program did not start, did not end in time or crashed. An exit status on
    // this platform lies between 0 and 255, so -1 equals none of the codes that the tests expect.
    int ExitCode = -1;
    QByteArray Errors;
    QByteArray Output = {};
};

} // namespace

// Each test function, and each data row of it, gets a fresh temporary folder that serves as the
// program's working directory and holds its settings folder. A test puts fixtures there, starts
// the program through Run() and then checks the exit code, the two output streams and the files.
// The statuses expected below are 0 for success, 1 for an output that is refused or cannot be
// written, 2 for a window without a display, 3 for an output that lacks something, 4 when no input
// could be read and 64 for a wrong command line.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // Owns the folder of the current row. Replacing the pointer in init() deletes the folder of
    // the row before with all it holds, so nothing carries over from one test to the next.
    std::unique_ptr<QTemporaryDir> FDir;

    // To be called from test bodies, not from the _data functions: Qt Test runs those before
    // init(), when FDir is still null or belongs to the test before. This is why the data rows
    // hold bare names, which the bodies turn into paths.
    QString Path(const QString& name) const { return FDir->filePath(name); }

    // Settings of a user of our own: the real user's folder is never touched.
    void WriteSettings(const QByteArray& ini)
    {
        QDir().mkpath(Path(u"config/Tamberlin"_qs));
        QFile file(Path(u"config/Tamberlin/Ravelle.ini"_qs));
        // A QVERIFY that fails in a helper marks the test as failed but returns from the helper
        // only, so the calling test goes on. The file is flushed and closed as it goes out of
        // scope, before the program can start.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    TRun Run(const QStringList& arguments,
             const QString& program = QStringLiteral(RAVELLE_EXECUTABLE),
             const QString& locale = u"C.UTF-8"_qs)
    {
        QProcess process;
        // A copy of this process's environment as it is now. Tests that change TMPDIR or
        // XDG_RUNTIME_DIR with qputenv() before calling Run() count on the change reaching the
        // program this way.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, Path(u"config"_qs));
        // LC_ALL overrides LANG and the other LC_ variables, so the locale a test names is the one
        // in force whatever the machine uses. Separator, header language and the system's error
        // texts depend on it.
        environment.insert(u"LC_ALL"_qs, locale);
        environment.remove(u"DISPLAY"_qs);
        environment.remove(u"WAYLAND_DISPLAY"_qs);
        environment.remove(u"QT_QPA_PLATFORM"_qs); // the program needs no display of any kind
        process.setProcessEnvironment(environment);
        // Lets the tests pass bare file names, which then also appear bare in the messages and in
        // the CSV file's last column, where the expected texts have them.
        process.setWorkingDirectory(FDir->path());
        process.start(program, arguments);
        // False after a minute without an end, and also when the program could not be started.
        // Both give the default result with -1; a process still running is killed when the
        // QProcess is destroyed.
        if (!process.waitForFinished(60000))
            return {};
        // exitCode() means something only after a normal end, so a crash is turned into -1 here
        // instead of passing on a number that might look like a status.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError(), process.readAllStandardOutput()};
    }

    // For names that are not UTF-8, which QProcess cannot pass: the shell runs the script
    // with the program as $0.
    TRun RunShell(const QString& script)
    {
        // With "sh -c script name" the shell sets $0 to the name after the script. The program's
        // path thus needs no quoting inside the script beyond "$0" itself. The shell inherits the
        // folder, settings and locale that Run() sets; a script can also redirect the output, as
        // the test with the full disk does.
        return Run({u"-c"_qs, script, QStringLiteral(RAVELLE_EXECUTABLE)}, u"/bin/sh"_qs);
    }

    // QFile::copy() does not overwrite, so the name must still be free in the temporary folder. A
    // folder that the name contains, such as "in/", must have been made before.
    void CopyInto(const QString& fixture, const QString& name)
    {
        QVERIFY(QFile::copy(Data(fixture), Path(name)));
    }

    // Converts a copy of the fixture, under its own name, into out.csv.
    TRun ConvertFixture(const QString& input, const QByteArray& settings,
                        const QString& locale = u"C.UTF-8"_qs)
    {
        // Empty settings mean no settings file at all, which is the state of a first run, and not
        // a file without content.
        if (!settings.isEmpty())
            WriteSettings(settings);
        // The name has to stay that of the fixture because the CSV file ends each row with it:
        // "../../samples/checking.qfx" is copied as "checking.qfx", as the expected file has it.
        const QString name = QFileInfo(input).fileName();
        CopyInto(input, name);
        return Run({name, u"out.csv"_qs}, QStringLiteral(RAVELLE_EXECUTABLE), locale);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts without settings or earlier output.
    void init() { FDir = std::make_unique<QTemporaryDir>(); }

    // Rows that use the same input differ in settings or locale alone, so a difference between
    // their expected files comes from that one cause.
    void convertsOneFile_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("locale");
        QTest::newRow("sample statement") << u"../../samples/checking.qfx"_qs << QByteArray()
                                          << u"cli/checking-qfx.csv"_qs << u"C.UTF-8"_qs;
        QTest::newRow("separator, quote, 11 and 12 digits")
            << u"cli/quoting.ofx"_qs << QByteArray() << u"cli/quoting.csv"_qs << u"C.UTF-8"_qs;
        QTest::newRow("clean mode and R prefix from the settings")
            << u"cli/quoting.ofx"_qs << QByteArray("[main]\ncleanforquotes=1\nfixreferences=1\n")
            << u"cli/quoting-clean-r.csv"_qs << u"C.UTF-8"_qs;
        QTest::newRow("text that spreadsheets would run gets an apostrophe")
            << u"cli/formulas.ofx"_qs << QByteArray() << u"cli/formulas-guarded.csv"_qs
            << u"C.UTF-8"_qs;
        QTest::newRow("formula guard turned off")
            << u"cli/formulas.ofx"_qs << QByteArray("[main]\ncsvformulaguard=0\n")
            << u"cli/formulas-raw.csv"_qs << u"C.UTF-8"_qs;
        // The locales' short formats have two-digit years; the CSV has four. The header stays
        // the built-in one: no language is in force.
        const QByteArray noLanguage("[main]\nlanguage=default\n");
        QTest::newRow("month-first locale")
            << u"ofx/checking-sgml.ofx"_qs << noLanguage << u"cli/checking-sgml-en-us.csv"_qs
            << u"en_US.UTF-8"_qs;
        // Without the stored "default", de_DE would bring the German header by itself, as the row
        // "German from the locale" of the header test shows. The setting leaves the date format
        // and the separator as the things this row can get wrong.
        QTest::newRow("day-first locale") << u"ofx/checking-sgml.ofx"_qs << noLanguage
                                          << u"cli/checking-sgml-de-de.csv"_qs << u"de_DE.UTF-8"_qs;
    }

    // The exit code is checked before the file, so a program that failed is reported as such and
    // not as a long difference between two files.
    void convertsOneFile()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, settings);
        QFETCH(QString, expected);
        QFETCH(QString, locale);
        const TRun run = ConvertFixture(input, settings, locale);
        QCOMPARE(run.ExitCode, 0);
        COMPARE_WITH_FIXTURE(Contents(Path(u"out.csv"_qs)), expected);
    }

    // The same bytes, after the mark that spreadsheets take for UTF-8.
    void byteOrderMarkFromTheSettings()
    {
        const TRun run = ConvertFixture(u"cli/quoting.ofx"_qs, QByteArray("[main]\ncsvbom=1\n"));
        QCOMPARE(run.ExitCode, 0);
        // EF BB BF is the byte order mark in UTF-8. Comparing with the plain fixture behind it
        // shows that the setting adds these three bytes and changes nothing else.
        QCOMPARE(Contents(Path(u"out.csv"_qs)),
                 "\xEF\xBB\xBF" + Contents(Data(u"cli/quoting.csv"_qs)));
    }

    // The language of the header and the separator come from different places: the language from
    // the setting or else the locale, the separator from the locale. The rows cross the two to
    // show that neither drags the other along.
    void headerInTheLanguageInForce_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("userFile");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("header");

        // The English header is taken from a fixture and not typed again, and it still has its
        // "\r" at the end. The row that uses it therefore checks the complete header line, while
        // the other rows give only its first five columns.
        const QByteArray english = Lines(Contents(Data(u"cli/quoting.csv"_qs))).first();
        // The user's file names two texts, 10017 for the first column and 10019 for the second.
        // The others come out as Payee, Amount and In, not as the built-in German words: a user's
        // file stands in for the built-in language and is not merged with it.
        QTest::newRow("German from the user's own file")
            << QByteArray("[main]\nlanguage=de\n")
            << QByteArray("\xEF\xBB\xBF[TfmMain]\r\n10017=Zeile\r\n10019=Buchungstag\r\n")
            << u"C.UTF-8"_qs << QByteArray("Zeile,Buchungstag,Payee,Amount,In,");
        // The separator stays a comma although the header is German, because the locale here is
        // C.UTF-8.
        QTest::newRow("built-in German")
            << QByteArray("[main]\nlanguage=de\n") << QByteArray() << u"C.UTF-8"_qs
            << QByteArray("Nr.,Datum,Empf\xC3\xA4nger,Betrag,Eingang,");
        QTest::newRow("German from the locale, ; as its list separator")
            << QByteArray() << QByteArray() << u"de_DE.UTF-8"_qs
            << QByteArray("Nr.;Datum;Empf\xC3\xA4nger;Betrag;Eingang;");
        // A stored language that has no text falls back to English and not to the locale's German.
        // The semicolon still comes from de_DE, so the English header is expected with its commas
        // replaced.
        QTest::newRow("stored language without text")
            << QByteArray("[main]\nlanguage=zz\n") << QByteArray() << u"de_DE.UTF-8"_qs
            << QByteArray(english).replace(',', ';');
    }

    void headerInTheLanguageInForce()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, userFile);
        QFETCH(QString, locale);
        QFETCH(QByteArray, header);
        if (!settings.isEmpty())
            WriteSettings(settings);
        if (!userFile.isEmpty()) {
            QVERIFY(QDir().mkpath(Path(u"config/Tamberlin/Ravelle"_qs)));
            // Lives in this block so that it is closed, and its bytes are on disk, before the
            // program reads it. The file's name is the code stored as the language, with ".lng"
            // behind it.
            QFile file(Path(u"config/Tamberlin/Ravelle/de.lng"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userFile);
        }
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QCOMPARE(
            Run({u"q.ofx"_qs, u"out.csv"_qs}, QStringLiteral(RAVELLE_EXECUTABLE), locale).ExitCode,
            0);
        // The first columns tell the language and the separator; the rest follow the table.
        const QByteArray written = Lines(Contents(Path(u"out.csv"_qs))).first();
        // startsWith() lets a row give a part of the header. On failure the line that was written
        // is printed, as the comparison alone would only say false.
        QVERIFY2(written.startsWith(header), written.constData());
    }

    // A pipe under the language file's name is passed over (the conversion would never end
    // reading it), and a code is no path: "../x" does not read x.lng beside the user's
    // language folder.
    void hostileLanguageFilesAreIgnored_data()
    {
        // The second column is the first header cell expected once the file is passed over: "Nr."
        // from the built-in German for "de", and the English "Row #" for "../x", which names no
        // language.
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("builtInName");
        QTest::newRow("pipe") << QByteArray("de") << u"Nr."_qs;
        QTest::newRow("code that is a path") << QByteArray("../x") << u"Row #"_qs;
    }

    // Both traps, the pipe and the file outside the folder, are laid for each row; the stored
    // language alone decides which one the program could fall into.
    void hostileLanguageFilesAreIgnored()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, builtInName);
        WriteSettings("[main]\nlanguage=" + language + "\n");
        QVERIFY(QDir().mkpath(Path(u"config/Tamberlin/Ravelle"_qs)));
        // Opening a pipe for reading waits until somebody opens it for writing, which nobody does
        // here. A program that tried would be stopped by the time limit in Run() and give -1. The
        // call takes the path in the file system's own encoding, hence encodeName().
        QCOMPARE(::mkfifo(QFile::encodeName(Path(u"config/Tamberlin/Ravelle/de.lng"_qs)), 0600), 0);
        QFile outside(Path(u"config/Tamberlin/x.lng"_qs));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        // Seen from the folder Ravelle, "../x.lng" is exactly this file. If it were read, the
        // header would begin with "outside" instead of "Row #".
        outside.write("[TfmMain]\r\n10017=outside\r\n");
        // Closed by hand because the object lives on while the program runs, and bytes still in
        // its buffer would not be in the file yet.
        outside.close();
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QCOMPARE(Run({u"q.ofx"_qs, u"out.csv"_qs}).ExitCode, 0);
        QVERIFY(
            Lines(Contents(Path(u"out.csv"_qs))).first().startsWith(builtInName.toUtf8() + ','));
    }

    // No settings are written beforehand, so a Ravelle.ini found after the run was made by the
    // program itself, as a side effect of a plain conversion.
    void firstRunIsRemembered()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QCOMPARE(Run({u"q.ofx"_qs, u"out.csv"_qs}).ExitCode, 0);
        QVERIFY(Contents(Path(u"config/Tamberlin/Ravelle.ini"_qs)).contains("installed="));
    }

    // The order of the arguments decides, not the alphabet: b-*.ofx is given first, so its file
    // must come before those whose names begin with "a".
    void patternsLoadInCommandLineOrder()
    {
        QDir().mkdir(Path(u"in"_qs));
        CopyInto(u"cli/quoting.ofx"_qs, u"in/b-quoting.ofx"_qs);
        CopyInto(u"ofx/two-statements.ofx"_qs, u"in/a-two.ofx"_qs);
        CopyInto(u"ofx/checking-sgml.ofx"_qs, u"in/a-checking.ofx"_qs);
        QDir().mkdir(Path(u"in/a-folder.ofx"_qs)); // folders are skipped
        const TRun run =
            Run({u"in/b-*.ofx"_qs, u"in/a-*.ofx"_qs, u"missing-*.qif"_qs, u"OUT.CSV"_qs});
        QCOMPARE(run.ExitCode, 3); // the pattern that matches nothing
        QVERIFY(run.Errors.contains("missing-*.qif: no file matches this name"));

        // The output is recognised by its extension in any letter case, and the file keeps the
        // spelling given: OUT.CSV, not out.csv.
        const QList<QByteArray> lines = Lines(Contents(Path(u"OUT.CSV"_qs)));
        // The header and three rows from each of the three files make 10 lines. The folder that
        // matches the second pattern adds none.
        QCOMPARE(lines.size(), 1 + 3 + 3 + 3);
        // The numbers in the first column run on across the files, from 1 to 9, and do not start
        // again with each input.
        for (int row = 1; row < lines.size(); ++row)
            QVERIFY(lines[row].startsWith(QByteArray::number(row) + ','));
        // The first pattern's file comes first; the second pattern's two files follow in
        // the order the folder lists them.
        for (int row = 1; row <= 3; ++row)
            QVERIFY(lines[row].endsWith("b-quoting.ofx\r"));
        // The comma before "a-" ties the match to the start of a cell, here the file name. Which
        // of the two files comes first is left open on purpose, as the folder's listing decides
        // it.
        for (int row = 4; row < lines.size(); ++row)
            QVERIFY(lines[row].contains(",a-"));
    }

    // What a reader guessed is said on standard error, one line per file; two settings
    // change what the CSV file holds.
    void guessesAndReadingSettings_data()
    {
        // An empty value means something different in each column. Empty "said" asks that no guess
        // is mentioned, empty "written" is found in any file and so checks nothing, and empty
        // "notWritten" is skipped by the test.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("notWritten");
        QTest::newRow("guesses said")
            << u"qif/guessed-values.qif"_qs << QByteArray()
            << QByteArray(
                   "guessed-values.qif: guessed: 1 date that is no date became today's date; "
                   "2 amounts that are no amounts became 0; the file ends inside")
            << QByteArray(",Last record without its caret,") << QByteArray();
        QTest::newRow("nothing guessed, nothing said")
            << u"cli/quoting.ofx"_qs << QByteArray() << QByteArray() << QByteArray()
            << QByteArray();
        // The Bakery date can be read both ways. Date by date it becomes 5 March 2017; with one
        // order for the whole file it becomes 3 May, because other dates in that file fit the
        // day-first order alone. The message counts the two that had to leave the chosen order.
        QTest::newRow("dates date by date")
            << u"qif/day-first-dates.qif"_qs << QByteArray("[main]\nqifdatewholefile=0\n")
            << QByteArray(
                   "2 dates read in another order than the chosen one (DD/MM/YYYY reads every date")
            << QByteArray("\n1,2017-03-05,Bakery,") << QByteArray();
        QTest::newRow("whole-file date order")
            << u"qif/day-first-dates.qif"_qs << QByteArray("[main]\nqifdatewholefile=1\n")
            << QByteArray("every date read as DD/MM/YYYY") << QByteArray("\n1,2017-05-03,Bakery,")
            << QByteArray();
        // A file whose dates are all day first is read so without a setting.
        QTest::newRow("whole-file date order by default")
            << u"qif/day-first-dates.qif"_qs << QByteArray()
            << QByteArray("every date read as DD/MM/YYYY") << QByteArray("\n1,2017-05-03,Bakery,")
            << QByteArray();
        // The same cells are expected empty here and filled with -60.00 in the next row. Looking
        // for the absent amount as well makes sure that it was not merely moved next to the payee
        // by another row.
        QTest::newRow("split amounts hidden")
            << u"qif/bank-splits.qif"_qs << QByteArray() << QByteArray()
            << QByteArray(",Corner Market,,,,,") << QByteArray(",Corner Market,-60.00,");
        QTest::newRow("split amounts shown")
            << u"qif/bank-splits.qif"_qs << QByteArray("[main]\nsplitamounts=1\n") << QByteArray()
            << QByteArray(",Corner Market,-60.00,,,,") << QByteArray();
    }

    void guessesAndReadingSettings()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, said);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, notWritten);
        const TRun run = ConvertFixture(input, settings);
        // A guessed value is worth a message but not a failure: the status stays 0 for all rows.
        QCOMPARE(run.ExitCode, 0);
        if (said.isEmpty())
            QVERIFY2(!run.Errors.contains("guessed"), run.Errors.constData());
        else
            QVERIFY2(run.Errors.contains(said), run.Errors.constData());
        const QByteArray csv = Contents(Path(u"out.csv"_qs));
        QVERIFY2(csv.contains(written), csv.constData());
        // The check has to be skipped for an empty text, since every byte array contains the empty
        // one and the test would fail each time.
        if (!notWritten.isEmpty())
            QVERIFY2(!csv.contains(notWritten), csv.constData());
    }

    // Amounts beyond what money holds are refused where they are read, with their line
    // named, so that no balance or total of any output is infinite.
    void amountsBeyondMoneyAreRefused_data()
    {
        // Each format gets its own row because each has its own way of writing numbers. The format
        // doubles as the extension, so "json" gives the output "out.json".
        QTest::addColumn<QString>("output");
        for (const QString& format :
             {u"csv"_qs, u"json"_qs, u"qif"_qs, u"ofx"_qs, u"journal"_qs, u"beancount"_qs})
            QTest::newRow(qPrintable(format)) << u"out."_qs + format;
    }

    void amountsBeyondMoneyAreRefused()
    {
        QFETCH(QString, output);
        CopyInto(u"qif/amounts-beyond-money.qif"_qs, u"in.qif"_qs);
        // The output is named with -o because a last argument ending in .qif or .ofx counts as one
        // more input, which would open the window instead of converting.
        const TRun run = Run({u"-o"_qs, output, u"in.qif"_qs});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Errors.contains("in.qif: guessed: 2 amounts of 10^15 or more (or of more "
                                     "digits than money keeps), beyond what money holds, became "
                                     "0 (line 3: -9999"),
                 run.Errors.constData());
        const QString written = QString::fromUtf8(Contents(Path(output)));
        // Shows that the refusal concerns the two amounts alone: the ordinary transaction of the
        // same file still reaches the output in every format.
        QVERIFY(written.contains(u"Kept"));
        // The word boundaries keep ordinary words from matching: "info" contains "inf" but does
        // not end there, while a value such as "-inf" is found. It is static so that the
        // expression is built once for all rows.
        static const QRegularExpression notANumber(u"\\b(inf|infinity|nan)\\b"_qs,
                                                   QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!written.contains(notANumber), qPrintable(written));
        // The refused amounts are written with long runs of nines. Finding eight in a row would
        // mean that one had slipped into the output in spite of the message.
        QVERIFY(!written.contains(u"99999999"));
    }

    // Statement files are often named in capitals by the bank.
    void patternsIgnoreLetterCase()
    {
        // The pattern is *.qfx in small letters. It must find STATEMENT.QFX and March.Qfx and
        // leave out april.ofx, whose extension is another one, so 1 + 3 + 3 lines are expected.
        QDir().mkdir(Path(u"in"_qs));
        CopyInto(u"cli/quoting.ofx"_qs, u"in/STATEMENT.QFX"_qs);
        CopyInto(u"ofx/checking-sgml.ofx"_qs, u"in/March.Qfx"_qs);
        CopyInto(u"ofx/two-statements.ofx"_qs, u"in/april.ofx"_qs);
        const TRun run = Run({u"in/*.qfx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QByteArray csv = Contents(Path(u"out.csv"_qs));
        QCOMPARE(Lines(csv).size(), 1 + 3 + 3);
        // Matching ignores letter case, but the name is written as the folder has it. It is the
        // last cell of the row, hence the line end behind it.
        QVERIFY(csv.contains(",STATEMENT.QFX\r\n"));
        QVERIFY(csv.contains(",March.Qfx\r\n"));
    }

    // Every input that is skipped is named; the status tells a script whether the CSV file
    // holds everything (0), was written without some input (3) or was left alone (4).
    void skippedInputsAreReported_data()
    {
        // In the column "lines", -1 stands for an output that was left alone; any other number
        // counts the lines of the new file with its header. The names are those that standard
        // error must mention.
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("missing file only") << QStringList{u"no-such-file.ofx"_qs} << 4 << -1
                                           << QStringList{u"no-such-file.ofx"_qs};
        QTest::newRow("folder and empty pattern only")
            << QStringList{u"folder.ofx"_qs, u"none-*.ofx"_qs} << 4 << -1
            << QStringList{u"folder.ofx"_qs, u"none-*.ofx"_qs};
        QTest::newRow("one of two missing") << QStringList{u"q.ofx"_qs, u"no-such-file.ofx"_qs} << 3
                                            << 4 << QStringList{u"no-such-file.ofx"_qs};
        // An empty text file can be read and simply has no transactions. The old output is
        // therefore replaced by a file with a header and no rows, which is one line, and the
        // status is 0.
        QTest::newRow("file without transactions is no failure")
            << QStringList{u"notes.txt"_qs} << 0 << 1 << QStringList{};
    }

    void skippedInputsAreReported()
    {
        QFETCH(QStringList, inputs);
        QFETCH(int, exitCode);
        QFETCH(int, lines);
        QFETCH(QStringList, named);
        // All files are made for every row, whether it uses them or not; only no-such-file.ofx and
        // the none-*.ofx pattern have nothing to find.
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QDir().mkdir(Path(u"folder.ofx"_qs));
        QFile text(Path(u"notes.txt"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        // An output with known content must exist before the run. Without it, an output that was
        // left alone could not be told from one that was written empty.
        QFile previous(Path(u"prev.csv"_qs));
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous output\r\n");
        previous.close();

        const TRun run = Run(inputs + QStringList{u"prev.csv"_qs});
        QCOMPARE(run.ExitCode, exitCode);
        for (const QString& name : named)
            QVERIFY2(run.Errors.contains(name.toUtf8()), run.Errors.constData());
        const QByteArray written = Contents(Path(u"prev.csv"_qs));
        if (lines < 0)
            QCOMPARE(written, QByteArray("previous output\r\n"));
        else
            QCOMPARE(Lines(written).size(), lines);
    }

    void unreadableInputNamesTheReason()
    {
        // Permission bits do not hold back the superuser, so as root the locked file would be read
        // and the status would be 0.
        if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        CopyInto(u"cli/quoting.ofx"_qs, u"locked.ofx"_qs);
        // Leaves the owner the right to write but not to read, so opening the file for reading
        // fails although it exists.
        QFile::setPermissions(Path(u"locked.ofx"_qs), QFile::WriteOwner);
        const TRun run = Run({u"q.ofx"_qs, u"locked.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 3);
        // The text ends where the system's reason begins. The reason is not compared, as its
        // wording belongs to the system.
        QVERIFY2(run.Errors.contains("locked.ofx: cannot be read: "), run.Errors.constData());
    }

    // A transaction without a date is left out of a format that needs one, which the
    // command line says, with status 3; a format that can leave the date empty keeps it.
    void undatedTransactions_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        // Three formats stand for the two kinds: journal and OFX entries cannot do without a date,
        // while JSON can leave it empty.
        QTest::newRow("journal") << u"undated.journal"_qs << 3;
        QTest::newRow("OFX") << u"undated-out.ofx"_qs << 3;
        QTest::newRow("JSON") << u"undated.json"_qs << 0;
    }

    void undatedTransactions()
    {
        QFETCH(QString, output);
        QFETCH(int, status);
        QFile::remove(Path(u"undated.ofx"_qs));
        CopyInto(u"cli/undated.ofx"_qs, u"undated.ofx"_qs);
        const TRun run = Run({u"-o"_qs, output, u"undated.ofx"_qs});
        QCOMPARE(run.ExitCode, status);
        // Compares two truth values, so the message must be there with status 3 and must be
        // missing with status 0. The transaction itself is checked below in the same way, the
        // other way round.
        QCOMPARE(run.Errors.contains("1 transaction(s) without a date"), status == 3);
        const QByteArray written = Contents(Path(output));
        // The search tells letter case apart, so the input's own name, undated.ofx, would not pass
        // for the dated transaction if it stood in the output.
        QVERIFY(written.contains("Dated"));
        QCOMPARE(written.contains("No date"), status == 0);
    }

    // Through a link, a hard link or its own name: the statement is never overwritten.
    void outputThatIsAnInputIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("same name") << u"same"_qs;
        QTest::newRow("symbolic link") << u"link"_qs;
        QTest::newRow("hard link") << u"hard"_qs;
    }

    void outputThatIsAnInputIsRefused()
    {
        QFETCH(QString, kind);
        // The statement gets a .csv name so that the same file can stand as input and, in last
        // place, as the output of a conversion.
        CopyInto(u"cli/quoting.ofx"_qs, u"in.csv"_qs);
        const QByteArray statement = Contents(Path(u"in.csv"_qs));
        QString output = u"in.csv"_qs;
        if (kind == u"link") {
            output = u"out.csv"_qs;
            // A relative target is resolved from the folder that holds the link, so "in.csv"
            // points to the file beside it whatever the test's own working directory is.
            QVERIFY(QFile::link(u"in.csv"_qs, Path(output)));
        } else if (kind == u"hard") {
            output = u"out.csv"_qs;
            // A hard link is a second name of equal rank with nothing to resolve. Comparing paths,
            // even after following links, cannot tell that both names are one file; only the
            // file's identity on disk can.
            QCOMPARE(::link(QFile::encodeName(Path(u"in.csv"_qs)).constData(),
                            QFile::encodeName(Path(output)).constData()),
                     0);
        }
        // The input is given as a pattern, which in the two link rows matches the output's name
        // too. The refusal must come after patterns are expanded, and before the output is opened
        // for writing.
        const TRun run = Run({u"*.csv"_qs, output});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(run.Errors.contains("is the same file as the input"));
        QCOMPARE(Contents(Path(u"in.csv"_qs)), statement);
    }

    // A statement file that stands last is one more input: the window opens with every file
    // (here it cannot, without a display) and none of them is written.
    void statementFileLastIsNeverOverwritten_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("an ofx and a qif file") << QStringList{u"a.qfx"_qs, u"b.qif"_qs};
        QTest::newRow("three ofx files")
            << QStringList{u"jan.ofx"_qs, u"feb.ofx"_qs, u"mar.ofx"_qs};
        QTest::newRow("an OFX file in capitals") << QStringList{u"a.qif"_qs, u"B.OFX"_qs};
    }

    void statementFileLastIsNeverOverwritten()
    {
        QFETCH(QStringList, files);
        for (const QString& file : files) {
            // The content follows the extension, so that each file is a real statement of the kind
            // that its name promises.
            CopyInto(file.endsWith(u"qif"_qs, Qt::CaseInsensitive) ? u"qif/bank-splits.qif"_qs
                                                                   : u"cli/quoting.ofx"_qs,
                     file);
        }
        const QByteArray last = Contents(Path(files.last()));
        const TRun run = Run(files);
        QCOMPARE(run.ExitCode, 2);
        QVERIFY2(run.Errors.contains("no display"), run.Errors.constData());
        // The message also has to tell the user how to name such a file as an output, since its
        // place at the end does not do that.
        QVERIFY2(run.Errors.contains("-o FILE"), run.Errors.constData());
        QCOMPARE(Contents(Path(files.last())), last);
    }

    // -o names any output, a statement format included, in each way of writing it.
    void outputNamedWithDashO_data()
    {
        // The start of the file is enough to tell the format: "!" for QIF and "OFXHEADER:" for
        // OFX. The CSV row gives the whole expected file.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("-o FILE") << QStringList{u"-o"_qs, u"out.qif"_qs} << u"out.qif"_qs
                                 << QByteArray("!");
        QTest::newRow("--output=FILE")
            << QStringList{u"--output=out.ofx"_qs} << u"out.ofx"_qs << QByteArray("OFXHEADER:");
        // The extension counts in any letter case here too, and the file keeps its capitals.
        QTest::newRow("--output FILE") << QStringList{u"--output"_qs, u"out.OFX"_qs}
                                       << u"out.OFX"_qs << QByteArray("OFXHEADER:");
        QTest::newRow("a csv file, as by its place")
            << QStringList{u"-o"_qs, u"out.csv"_qs} << u"out.csv"_qs
            << Contents(Data(u"cli/quoting.csv"_qs));
        QTest::newRow("after another option")
            << QStringList{u"--skip-duplicates"_qs, u"-o"_qs, u"out.qif"_qs} << u"out.qif"_qs
            << QByteArray("!");
    }

    void outputNamedWithDashO()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(QByteArray, start);
        // Keeps the fixture's name, as the expected CSV file of one of the rows has it in its last
        // column.
        CopyInto(u"cli/quoting.ofx"_qs, u"quoting.ofx"_qs);
        const TRun run = Run(arguments + QStringList{u"quoting.ofx"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QByteArray written = Contents(Path(output));
        QVERIFY2(written.startsWith(start), written.left(200).constData());
    }

    // By its name, through ./ or a link, or among a pattern's files: a statement that -o
    // names as the output is never written over.
    void statementNamedByDashOIsNotAnInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("same name") << QStringList{u"-o"_qs, u"a.qif"_qs, u"a.qif"_qs};
        QTest::newRow("./ before it") << QStringList{u"-o"_qs, u"./a.qif"_qs, u"a.qif"_qs};
        QTest::newRow("symbolic link") << QStringList{u"-o"_qs, u"link.qif"_qs, u"a.qif"_qs};
        // Patterns ignore letter case, so *.QIF finds a.qif, the very file that the option names
        // as the output.
        QTest::newRow("pattern") << QStringList{u"--output=a.qif"_qs, u"*.QIF"_qs};
        QTest::newRow("ofx through a link")
            << QStringList{u"-o"_qs, u"link.ofx"_qs, u"b.ofx"_qs, u"a.qif"_qs};
    }

    void statementNamedByDashOIsNotAnInput()
    {
        QFETCH(QStringList, arguments);
        CopyInto(u"qif/bank-splits.qif"_qs, u"a.qif"_qs);
        CopyInto(u"cli/quoting.ofx"_qs, u"b.ofx"_qs);
        // The links are made for each row, used or not. Writing to one of them would go through to
        // the statement, so afterwards the contents of both originals are compared and not only
        // that of the file named.
        QVERIFY(QFile::link(u"a.qif"_qs, Path(u"link.qif"_qs)));
        QVERIFY(QFile::link(u"b.ofx"_qs, Path(u"link.ofx"_qs)));
        const QByteArray qif = Contents(Path(u"a.qif"_qs));
        const QByteArray ofx = Contents(Path(u"b.ofx"_qs));
        const TRun run = Run(arguments);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Errors.contains("is the same file as the input"), run.Errors.constData());
        QCOMPARE(Contents(Path(u"a.qif"_qs)), qif);
        QCOMPARE(Contents(Path(u"b.ofx"_qs)), ofx);
    }

    // "setup" and a file that is not an executable program, or a conversion's command line:
    // nothing is copied over the file.
    void setupOnlyForAnInstalledProgram_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("exitCode");
        // Without an output extension the command line is no conversion, and the status is the one
        // that a window without a display gives. With report.csv in last place it is a conversion
        // whose input "setup" does not exist, hence 4. Being executable changes nothing about
        // that.
        QTest::newRow("statement without extension") << u"report"_qs << false << 2;
        QTest::newRow("conversion output") << u"report.csv"_qs << false << 4;
        QTest::newRow("executable conversion output") << u"report.csv"_qs << true << 4;
    }

    void setupOnlyForAnInstalledProgram()
    {
        QFETCH(QString, target);
        QFETCH(bool, executable);
        QFETCH(int, exitCode);
        CopyInto(u"cli/quoting.ofx"_qs, target);
        if (executable)
            QFile::setPermissions(Path(target),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray before = Contents(Path(target));
        const TRun run = Run({u"setup"_qs, Path(target)});
        QCOMPARE(run.ExitCode, exitCode);
        QCOMPARE(Contents(Path(target)), before);
        QVERIFY(!QFile::exists(Path(u"report_previous"_qs)));
        QVERIFY(!QFile::exists(Path(u"report_previous.csv"_qs)));
    }

    // A settings file that is not understood gives the defaults, a warning, and is kept.
    void settingsNotUnderstoodAreLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("ini");
        // The length is given because the text contains zero bytes, at the first of which a plain
        // C string would end.
        QTest::newRow("utf-16") << QByteArray("\xFF\xFE[\0m\0a\0i\0n\0]\0\n\0", 14);
        QTest::newRow("line the reader would drop")
            << QByteArray("[main]\ncleanforquotes=1\nkeep this line\n");
        // The literal is in two pieces since E and F are hexadecimal digits: written in one, they
        // would be taken into the escape after \x. The length of 10 counts the three zero bytes at
        // the end.
        QTest::newRow("no ini at all") << QByteArray("\x7F"
                                                     "ELF\x02\x01\x01\0\0\0",
                                                     10);
        // 4 << 20 is 4194304 bytes, and with the 24 bytes before them the file is just over the
        // limit. A semicolon begins a comment in an ini file, so the size alone is what makes this
        // one unacceptable.
        QTest::newRow("larger than 4 MiB")
            << QByteArray("[main]\ncleanforquotes=1\n") + QByteArray(4 << 20, ';');
    }

    void settingsNotUnderstoodAreLeftAlone()
    {
        QFETCH(QByteArray, ini);
        WriteSettings(ini);
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        const TRun run = Run({u"q.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Errors.contains("Ravelle.ini: the settings file is not understood"));
        // Compared byte by byte: the note of the first run, which firstRunIsRemembered() looks
        // for, must not be added to a file that was not understood.
        QCOMPARE(Contents(Path(u"config/Tamberlin/Ravelle.ini"_qs)), ini);
        // Two of the rows switch on cleanforquotes, yet the output must be the one of the default
        // settings. The input was copied as q.ofx, so that name is put in place of the fixture's
        // own before comparing.
        QCOMPARE(Contents(Path(u"out.csv"_qs)),
                 Contents(Data(u"cli/quoting.csv"_qs)).replace("quoting.ofx", "q.ofx"));
    }

    // A name whose bytes are not UTF-8 cannot be used as given: it is named and fails,
    // and nothing is written under another name.
    void namesThatAreNotUtf8()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        // The byte FF occurs nowhere in valid UTF-8. The path is put together from raw bytes
        // because a QString could not carry that byte through to the file system.
        const QByteArray badInput = QFile::encodeName(FDir->path()) + "/bad\xFF.ofx";
        QVERIFY(QFile::copy(Path(u"q.ofx"_qs), Path(u"good.ofx"_qs)));
        // The file is first copied under a good name and then renamed with the system's own call,
        // which takes any bytes.
        QCOMPARE(
            ::rename(QFile::encodeName(Path(u"good.ofx"_qs)).constData(), badInput.constData()), 0);

        // The single quotes keep the shell from expanding the pattern, so the program itself comes
        // across the bad name in the folder. It was the only match, so nothing is read and the
        // status is 4.
        const TRun input = RunShell(u"\"$0\" 'b*.ofx' out.csv"_qs);
        QCOMPARE(input.ExitCode, 4);
        QVERIFY(input.Errors.contains("not valid UTF-8"));

        // Here the shell's printf makes the byte from its octal number, 377 being FF. The doubled
        // backslash leaves that escape to the shell instead of the C++ compiler. A bad output name
        // is a failure of its own, with status 1.
        const TRun output = RunShell(u"\"$0\" q.ofx \"$(printf 'out\\377.csv')\""_qs);
        QCOMPARE(output.ExitCode, 1);
        QVERIFY(output.Errors.contains("not valid UTF-8"));
        // Covers both runs: neither out.csv nor a file with a repaired name may have been made.
        QCOMPARE(QDir(FDir->path()).entryList({u"*.csv"_qs}, QDir::Files), QStringList());
        ::unlink(badInput.constData()); // the temporary folder cannot name it
    }

    void unreadableInputIsReportedAndSkipped()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QDir().mkdir(Path(u"folder.ofx"_qs));
        QFile text(Path(u"notes.txt"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        // The file without transactions comes first, so this also shows that reading goes on with
        // the next input. It counts as read, therefore the status is 0 and not 3.
        const TRun run = Run({u"notes.txt"_qs, u"q.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(run.Errors.contains("no bank or credit card transactions"));
        QCOMPARE(Lines(Contents(Path(u"out.csv"_qs))).size(), 4);
    }

    // The file opens but fails as it is read (this one at its first byte): only the
    // failure is named, as when a file cannot be opened.
    void inputFailingWhileReadIsReported()
    {
        // Tried first in the test's own process, as the file exists on Linux only and may be
        // closed off. In the program the same name stands for the program's memory, where nothing
        // is mapped at address 0, so it opens but the first read fails.
        if (!QFile(u"/proc/self/mem"_qs).open(QIODevice::ReadOnly))
            QSKIP("/proc/self/mem cannot be opened here");
        const TRun run = Run({u"/proc/self/mem"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 4); // nothing read
        // startsWith() requires the failure to be the first thing said, and the check for "loaded"
        // below requires that the file is not reported as read as well.
        QVERIFY2(run.Errors.startsWith("ravelle: /proc/self/mem: cannot be read: "),
                 run.Errors.constData());
        QVERIFY(!run.Errors.contains("loaded"));
        QVERIFY(!QFile::exists(Path(u"out.csv"_qs)));
    }

    void unwritableOutputFailsAndLeavesNoFile()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QFile blocker(Path(u"not-a-folder"_qs));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QDir().mkdir(Path(u"folder.csv"_qs));

        // Two ways to fail: a path that leads through a plain file as if it were a folder, and an
        // output name that a folder already has.
        for (const QString& output : {u"not-a-folder/out.csv"_qs, u"folder.csv"_qs}) {
            const TRun run = Run({u"q.ofx"_qs, output});
            QCOMPARE(run.ExitCode, 1);
            // The file and the system's reason are named.
            QVERIFY2(run.Errors.startsWith("ravelle: " + output.toUtf8()
                                           + ": Cannot save to this file: "),
                     run.Errors.constData());
            // Proves that a reason follows the text. "ravelle: " has 9 characters and the words
            // with their colons 28, so the message is 37 longer than the name without a reason.
            // More than 40 asks for a reason of at least 4 characters; trimmed() takes off the
            // line end first.
            QVERIFY(run.Errors.trimmed().size() > output.size() + 40);
        }
        QCOMPARE(QDir(FDir->path()).entryList({u"*.csv"_qs}, QDir::Files), QStringList());
        // Hidden files are listed too, so that a temporary file with a leading dot left in the
        // folder would be found. The listing above leaves folder.csv itself out because it asks
        // for files only.
        QCOMPARE(QDir(Path(u"folder.csv"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void convertsToTheReport()
    {
        CopyInto(u"../../samples/checking.qfx"_qs, u"checking.qfx"_qs);
        CopyInto(u"cli/quoting.ofx"_qs, u"quoting.ofx"_qs);
        const TRun run = Run({u"checking.qfx"_qs, u"quoting.ofx"_qs, u"Statement.PDF"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QString pdf = Path(u"Statement.PDF"_qs);
        QCOMPARE(PdfReader::PageCount(pdf), 1);
        // The lines of page 1 are checked by position as far as the layout is fixed: title, file
        // names, column heads, account and first transaction. Further down they are looked up by
        // their text.
        const QStringList lines = PdfReader::Lines(pdf, 1);
        QVERIFY2(lines.size() > 20, qPrintable(lines.join(u'\n')));
        QVERIFY(lines[0].startsWith(u"Transactions "_qs));
        QCOMPARE(lines[1], u"checking.qfx, quoting.ofx"_qs);
        QCOMPARE(lines[2], u"Date Payee Check # In Out Balance"_qs);
        QCOMPARE(lines[4], u"Account 2004417781 · CHECKING · USD · checking.qfx"_qs);
        // Dates and amounts as the CSV file of the same settings writes them.
        QCOMPARE(lines[5], u"2017-03-02 GREEN VALLEY GROCERY #112 87.42 2838.06"_qs);
        QVERIFY(lines.contains(u"2017-03-14 CHECK 1044 1044 1200.00 3523.96"_qs));
        // Both files' transactions, in command-line order, each account with its totals (the
        // first file's rows are in US dollars, the second's in euros).
        const qsizetype lastOfFirstFile =
            lines.indexOf(u"2017-03-23 INTEREST PAYMENT 1.37 3412.58"_qs);
        const qsizetype firstOfSecondFile =
            lines.indexOf(QRegularExpression(u".* Smith, John \"JJ\" .*1234.50.*"_qs));
        // indexOf() gives -1 for a line that is missing, so these two comparisons check that both
        // lines are there as well as their order.
        QVERIFY(lastOfFirstFile > 0);
        QVERIFY(firstOfSecondFile > lastOfFirstFile);
        // There must be exactly two lines of totals, one for each account and in its own currency.
        // Adding up dollars and euros in one line would fail here.
        QCOMPARE(lines.filter(u" transaction(s) "_qs),
                 (QStringList{u"8 transaction(s) Total USD: 2451.37 1964.27"_qs,
                              u"3 transaction(s) Total EUR: 80.00 1234.50"_qs}));
        QCOMPARE(lines.last(), u"Page 1 of 1"_qs);
    }

    void reportWithoutTransactionsIsStillWritten()
    {
        QFile text(Path(u"notes.txt"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        const TRun run = Run({u"notes.txt"_qs, u"out.pdf"_qs});
        QCOMPARE(run.ExitCode, 0);
        // Without transactions there is no currency to name, so the line of totals ends at its
        // colon.
        QVERIFY(PdfReader::Lines(Path(u"out.pdf"_qs), 1).contains(u"0 transaction(s) Total:"_qs));
    }

    void unwritableReportFailsAndLeavesNoFile()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QDir().mkdir(Path(u"folder.pdf"_qs));
        // One output lies in a folder that does not exist, the other has the name of an existing
        // folder. Neither may leave a file behind, which the listings after the loop check for
        // both.
        for (const QString& output : {u"missing-folder/out.pdf"_qs, u"folder.pdf"_qs}) {
            const TRun run = Run({u"q.ofx"_qs, output});
            QVERIFY(run.ExitCode != 0);
            QVERIFY2(run.Errors.contains("Cannot save to this file"), run.Errors.constData());
        }
        QCOMPARE(QDir(FDir->path()).entryList({u"*.pdf"_qs}, QDir::Files), QStringList());
        QCOMPARE(QDir(Path(u"folder.pdf"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The report's conversion starts Qt's platform, which wants a runtime folder: without
    // XDG_RUNTIME_DIR nothing is said about it and no folder is left behind.
    void reportConversionSaysNothingOfQt()
    {
        CopyInto(u"../../samples/checking.qfx"_qs, u"checking.qfx"_qs);
        QVERIFY(QDir().mkdir(Path(u"tmp"_qs)));
        // qgetenv() gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. The guard below relies on this to put back exactly what was
        // there.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray temp = qgetenv("TMPDIR");
        // A QCOMPARE that fails returns from the function at once. The guard restores the
        // environment on that way out too; otherwise the later tests would run with a temporary
        // folder that has been deleted.
        const auto restore = qScopeGuard([&] {
            for (const auto& [name, value] :
                 {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"TMPDIR", temp}}) {
                if (value.isNull())
                    qunsetenv(name);
                else
                    qputenv(name, value);
            }
        });
        // Changed in this process because Run() has no argument for it and hands on a copy of the
        // current environment.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(Path(u"tmp"_qs)));
        const TRun run = Run({u"checking.qfx"_qs, u"out.pdf"_qs});
        QCOMPARE(run.ExitCode, 0);
        // The whole of standard error must be empty, so a warning from Qt fails the test whatever
        // its wording.
        QCOMPARE(run.Errors, QByteArray());
        QCOMPARE(QDir(Path(u"tmp"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A workbook goes straight to its file: a conversion killed halfway can leave nothing
    // behind in the temporary folder.
    void workbookLeavesNothingInTheTemporaryFolder()
    {
        CopyInto(u"ofx/two-statements.ofx"_qs, u"in.ofx"_qs);
        QVERIFY(QDir().mkdir(Path(u"tmp"_qs)));
        const QByteArray temp = qgetenv("TMPDIR");
        // As in the test above, this runs on every way out of the function, and a TMPDIR that was
        // not set becomes unset again rather than empty.
        const auto restore = qScopeGuard([&] {
            if (temp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temp);
        });
        qputenv("TMPDIR", QFile::encodeName(Path(u"tmp"_qs)));
        QCOMPARE(Run({u"in.ofx"_qs, u"out.xlsx"_qs}).ExitCode, 0);
        QVERIFY(QFileInfo(Path(u"out.xlsx"_qs)).size() > 0);
        // An ordinary conversion can show only that nothing is left at its end. The folder was
        // made for this test, so any entry in it would come from the program.
        QCOMPARE(QDir(Path(u"tmp"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A full disk is named as the system names it, for either kind of output: a full
    // device, and a file that can grow no further part of the way (a file size limit that
    // the program inherits stands in for a disk that fills up).
    void fullDiskIsNamed_data()
    {
        // The error code is what the system reports in each case: ENOSPC from a device without
        // space, EFBIG for a write beyond the file size limit.
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("onFullDevice");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("CSV, full device") << u"out.csv"_qs << true << ENOSPC;
        QTest::newRow("PDF, full device") << u"out.pdf"_qs << true << ENOSPC;
        QTest::newRow("CSV, filling up") << u"out.csv"_qs << false << EFBIG;
        QTest::newRow("PDF, filling up") << u"out.pdf"_qs << false << EFBIG;
    }

    void fullDiskIsNamed()
    {
        QFETCH(QString, output);
        QFETCH(bool, onFullDevice);
        QFETCH(int, errorCode);
        CopyInto(u"../../samples/checking.qfx"_qs, u"checking.qfx"_qs);
        // /dev/full can be opened like a file but refuses each write. The output is a link to it
        // because the program picks the format by the extension, which the device's name does not
        // have.
        if (onFullDevice)
            QVERIFY(QFile::link(u"/dev/full"_qs, Path(output)));
        // Declared outside the block so that the result outlives the limit, whose object is gone
        // before the comparisons are made.
        TRun run;
        {
            // 1024 bytes are fewer than either output needs, so writing starts well and fails on
            // the way. With the full device no limit is wanted, as it would blur which of the two
            // errors comes first.
            TFileSizeLimit limit(onFullDevice ? RLIM_INFINITY : 1024);
            run = Run({u"checking.qfx"_qs, output});
        }
        QCOMPARE(run.ExitCode, 1);
        // The message is compared as a whole, so nothing else may be said. The reason is made here
        // with strerror() and must match the program's own text, which Run() keeps in English
        // through the C.UTF-8 locale.
        QCOMPARE(run.Errors, "ravelle: " + output.toUtf8() + ": Cannot save to this file: "
                                 + std::strerror(errorCode) + '\n');
    }

    // Every other command line opens the window; these two answer without a display.
    void versionAndHelpNeedNoDisplay()
    {
        // Shows first that the display is really missing in this environment. Without that, the
        // two successes below would prove nothing.
        const TRun window = Run({u"statement.qfx"_qs});
        QCOMPARE(window.ExitCode, 2);
        QVERIFY(window.Errors.contains("no display"));
        const TRun version = Run({u"--version"_qs});
        QCOMPARE(version.ExitCode, 0);
        QCOMPARE(version.Output, QByteArray("ravelle " RAVELLE_EXPECTED_VERSION "\n"));
        const TRun help = Run({u"--help"_qs});
        QCOMPARE(help.ExitCode, 0);
        QVERIFY(help.Output.contains("Usage: ravelle [--] [FILE...]"));
    }

    // A command line that cannot be used does nothing: the old output stays, nothing goes
    // to standard output, and the message says what is wrong.
    void usageErrorsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("said");
        // Short names for the input and for the output that exists already; the test body makes
        // both files for every row.
        const QString in = u"q.ofx"_qs;
        const QString out = u"prev.csv"_qs;
        QTest::newRow("unknown option") << QStringList{u"--frobnicate"_qs, in, out}
                                        << QByteArray("unknown option --frobnicate");
        QTest::newRow("a flag with a value") << QStringList{u"--skip-duplicates=yes"_qs, in, out}
                                             << QByteArray("unknown option --skip-duplicates=yes");
        // 2024 is a leap year, but its February still ends on the 29th. The form is right, so it
        // is the calendar that has to be checked.
        QTest::newRow("no day") << QStringList{u"--from"_qs, u"2024-02-30"_qs, in, out}
                                << QByteArray("--from 2024-02-30 is not a day");
        QTest::newRow("another way of writing it") << QStringList{u"--to=31/01/2024"_qs, in, out}
                                                   << QByteArray("--to 31/01/2024 is not a day");
        QTest::newRow("missing value") << QStringList{u"--to"_qs} << QByteArray("--to needs a day");
        // The end lies one day before the beginning. The same day for both is allowed, as the row
        // "one day" of the date range test shows.
        QTest::newRow("range the wrong way round")
            << QStringList{u"--from=2024-02-01"_qs, u"--to=2024-01-31"_qs, in, out}
            << QByteArray("--from is after the day of --to");
        QTest::newRow("unknown column")
            << QStringList{u"--columns=Date,Paye"_qs, in, out}
            << QByteArray("no column is named \"Paye\"; the columns are Row #, Date, Payee");
        QTest::newRow("no columns")
            << QStringList{u"--columns"_qs} << QByteArray("--columns needs column names");
        // Names are compared without regard to letter case, so "date" repeats "Date", and the
        // message gives the column's proper name.
        QTest::newRow("a column named twice")
            << QStringList{u"--columns=Date,Payee,date"_qs, in, out}
            << QByteArray("--columns: the column \"Date\" is named twice");
        // A very long list has to end in the same message as a short one, since the second name is
        // already a repeat.
        QTest::newRow("more names than columns")
            << QStringList{u"--columns="_qs + QStringList(16400, u"Payee"_qs).join(u','), in, out}
            << QByteArray("--columns: the column \"Payee\" is named twice");
        QTest::newRow("options without an output")
            << QStringList{u"--summary"_qs, in} << QByteArray("the options are for conversions");
        // The last file is a statement and so one more input, which leaves no output. The
        // extensions listed here lack .qif and .ofx because those count as outputs only after -o;
        // the row about an output of no format lists them all.
        QTest::newRow("options and a statement file last")
            << QStringList{u"--summary"_qs, in, u"q.qif"_qs}
            << QByteArray("an output: -o FILE, or a last file ending in .pdf, .csv, .xlsx, "
                          ".json, .journal, .beancount");
        QTest::newRow("-o without a name")
            << QStringList{u"-o"_qs} << QByteArray("-o needs the output file's name");
        QTest::newRow("--output without a name")
            << QStringList{u"--output"_qs} << QByteArray("--output needs the output file's name");
        QTest::newRow("an output of no format")
            << QStringList{u"-o"_qs, u"prev.txt"_qs, in}
            << QByteArray("the output prev.txt names no format: its extension is one of .pdf, "
                          ".csv, .xlsx, .json, .qif, .ofx, .journal, .beancount");
        QTest::newRow("two outputs") << QStringList{u"-o"_qs, out, u"--output=x.csv"_qs, in}
                                     << QByteArray("only one output can be named");
        // The name after -o is taken as the output, not as an input, so nothing is left to
        // convert.
        QTest::newRow("-o without inputs")
            << QStringList{u"-o"_qs, out} << QByteArray("input files must follow them");
    }

    void usageErrorsWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, said);
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        QFile previous(Path(u"prev.csv"_qs));
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous output\r\n");
        previous.close();
        const TRun run = Run(arguments);
        // 64 is the usual status for a wrong command line (EX_USAGE in sysexits.h), kept apart
        // from the small numbers that tell how a conversion went.
        QCOMPARE(run.ExitCode, 64);
        QVERIFY2(run.Errors.contains(said), run.Errors.constData());
        QVERIFY(run.Errors.contains("ravelle --help"));
        QCOMPARE(run.Output, QByteArray());
        // Several rows name prev.csv as the output. It must survive, so the arguments have to be
        // checked before the output is opened.
        QCOMPARE(Contents(Path(u"prev.csv"_qs)), QByteArray("previous output\r\n"));
    }

    // The same download twice: every row is written and the repeats are named, or with
    // --skip-duplicates left out.
    void repeatsAcrossInputs()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"quoting.ofx"_qs);
        CopyInto(u"cli/quoting.ofx"_qs, u"again.ofx"_qs);
        const QStringList inputs{u"quoting.ofx"_qs, u"again.ofx"_qs, u"out.csv"_qs};
        // The fixture has a header and three rows, so this is 3: the first run must write 1 + 2 *
        // 3 = 7 lines, the second as many as the fixture.
        const int rows = Lines(Contents(Data(u"cli/quoting.csv"_qs))).size() - 1;

        const TRun all = Run(inputs);
        QCOMPARE(all.ExitCode, 0);
        QCOMPARE(Lines(Contents(Path(u"out.csv"_qs))).size(), 1 + 2 * rows);
        // Exactly one line, about the later file. The first input of two equal ones is never the
        // one that repeats.
        QCOMPARE(all.Errors, u"ravelle: again.ofx: %1 of its transactions repeat those "
                             u"of earlier inputs\n"_qs.arg(rows)
                                 .toUtf8());

        const TRun once = Run(QStringList{u"--skip-duplicates"_qs} + inputs);
        QCOMPARE(once.ExitCode, 0);
        // The fixture ends its rows with quoting.ofx, so equality also shows that the rows of the
        // first input are kept and those of again.ofx dropped.
        QCOMPARE(Contents(Path(u"out.csv"_qs)), Contents(Data(u"cli/quoting.csv"_qs)));
        QVERIFY2(once.Errors.contains("; they are left out"), once.Errors.constData());
    }

    // A transaction whose ID an earlier input has with another amount is the bank's
    // correction: written also when repeats are left out, named on standard error with what
    // the earlier input has, and counted apart in the account table.
    void correctedTransactionsAreKept()
    {
        CopyInto(u"ofx/two-statements.ofx"_qs, u"two.ofx"_qs);
        CopyInto(u"ofx/corrected-amount.ofx"_qs, u"corrected.ofx"_qs);
        const TRun run = Run({u"--summary"_qs, u"--skip-duplicates"_qs, u"two.ofx"_qs,
                              u"corrected.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QList<QByteArray> rows = Lines(Contents(Path(u"out.csv"_qs)));
        // The header, the three rows of the first file and the corrected one. The second file's
        // other transaction is a true repeat and is left out.
        QCOMPARE(rows.size(), 1 + 3 + 1);
        QVERIFY2(rows.last().contains("-14.50"), rows.last().constData());
        // The whole of standard error in its order: repeats, then changes, then a line for each
        // change that says what the earlier input holds.
        QCOMPARE(run.Errors,
                 QByteArray("ravelle: corrected.ofx: 1 of its transactions repeat those of "
                            "earlier inputs; they are left out\n"
                            "ravelle: corrected.ofx: 1 of its transactions change those of earlier "
                            "inputs (same transaction ID, another day or amount); they are kept\n"
                            "ravelle: corrected.ofx: C1: Changes a transaction of two.ofx (same "
                            "transaction ID; there 2017-01-02, amount -10.00)\n"));
        // The account is described as its file has it, with both rows, although one was left out
        // of the CSV file: 530.00 - 14.50 - 20.00 = 495.50. The last two numbers count one
        // repeated and one changed transaction.
        QVERIFY2(run.Output.contains("corrected.ofx\tCHK-1\tCHECKING\tUSD\t2\t2017-01-02\t"
                                     "2017-01-03\t530.00\t495.50\t495.50\t1\t1\n"),
                 run.Output.constData());
    }

    // The table goes to standard output alone: a line per account of every input, the
    // repeats counted where they are.
    void summaryListsEveryAccount()
    {
        CopyInto(u"ofx/two-statements.ofx"_qs, u"two.ofx"_qs);
        CopyInto(u"ofx/two-statements.ofx"_qs, u"again.ofx"_qs);
        const TRun run = Run({u"--summary"_qs, u"--skip-duplicates"_qs, u"two.ofx"_qs,
                              u"again.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        // Both accounts of again.ofx are listed with all their rows, days and balances although
        // none of those rows is written; the column "Repeated" says so, with 2 and 1. The table
        // uses tabs and plain line feeds, unlike the CSV file.
        QCOMPARE(run.Output,
                 QByteArray("File\tAccount\tType\tCurrency\tRows\tFirst date\tLast date\t"
                            "Opening balance\tClosing balance\tLedger balance\tRepeated\tChanged\n"
                            "two.ofx\tCHK-1\tCHECKING\tUSD\t2\t2017-01-02\t2017-01-03\t530.00\t"
                            "500.00\t500.00\t0\t0\n"
                            "two.ofx\tSAV-2\tSAVINGS\tUSD\t1\t2017-01-31\t2017-01-31\t1000.00\t"
                            "1001.25\t1001.25\t0\t0\n"
                            "again.ofx\tCHK-1\tCHECKING\tUSD\t2\t2017-01-02\t2017-01-03\t530.00\t"
                            "500.00\t500.00\t2\t0\n"
                            "again.ofx\tSAV-2\tSAVINGS\tUSD\t1\t2017-01-31\t2017-01-31\t1000.00\t"
                            "1001.25\t1001.25\t1\t0\n"));
        QCOMPARE(Lines(Contents(Path(u"out.csv"_qs))).size(), 1 + 3);
    }

    // The account table gives the days and balances of the rows the table holds, as the
    // window's Accounts page does: a day range narrows them.
    void summaryDaysAreThoseOfTheRowsShown()
    {
        CopyInto(u"ofx/two-statements.ofx"_qs, u"two.ofx"_qs);
        const TRun run =
            Run({u"--summary"_qs, u"--from"_qs, u"2017-01-03"_qs, u"two.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QList<QByteArray> lines = Lines(run.Output);
        // The heading and both accounts: the savings account has its row on 31 January, which lies
        // inside the open range.
        QCOMPARE(lines.size(), 1 + 2);
        // The transaction of 2 January, -10.00, is outside the range. One row remains, and the
        // opening balance moves from 530.00 to 520.00, the balance just before that row.
        QCOMPARE(lines[1], QByteArray("two.ofx\tCHK-1\tCHECKING\tUSD\t1\t2017-01-03\t2017-01-03\t"
                                      "520.00\t500.00\t500.00\t0\t0"));
    }

    // The table comes whenever the inputs were read, whatever became of the output: left
    // without its investment accounts (OFX), or not written at all.
    void summaryWheneverInputsWereRead_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("account");
        // An OFX output that lacks an investment account is written but not complete, hence 3. The
        // table still has to list that account.
        QTest::newRow("investment account left out")
            << u"ofx/investment-seclist.ofx"_qs << u"out.ofx"_qs << 3 << QByteArray("in.ofx\t");
        // The output's name belongs to a folder, which the test makes for each row, so saving
        // fails with status 1 after the input has been read.
        QTest::newRow("output not written")
            << u"ofx/two-statements.ofx"_qs << u"folder.csv"_qs << 1 << QByteArray("in.ofx\tCHK-1");
    }

    void summaryWheneverInputsWereRead()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QByteArray, account);
        CopyInto(input, u"in.ofx"_qs);
        QVERIFY(QDir().mkdir(Path(u"folder.csv"_qs)));
        const TRun run = Run({u"--summary"_qs, u"-o"_qs, output, u"in.ofx"_qs});
        QCOMPARE(run.ExitCode, status);
        QVERIFY2(run.Output.startsWith("File\tAccount\t"), run.Output.constData());
        // The line feed before the name makes sure that it begins a line of the table and is not
        // just mentioned somewhere in it.
        QVERIFY2(run.Output.contains("\n" + account), run.Output.constData());
    }

    // A table that does not reach standard output (a full disk) is a failure.
    void summaryToAFullDiskFails()
    {
        CopyInto(u"ofx/two-statements.ofx"_qs, u"in.ofx"_qs);
        // Only standard output goes to the full device. The messages still reach the test over
        // standard error, and the CSV file is written to the ordinary folder.
        const TRun run = RunShell(u"\"$0\" --summary in.ofx out.csv > /dev/full"_qs);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Errors.contains("ravelle: standard output: the table of the accounts could "
                                     "not be written: No space left on device"),
                 run.Errors.constData());
        // The status is 1 because of the table alone; the CSV file was written all the same.
        QVERIFY(Contents(Path(u"out.csv"_qs)).contains("Coffee"));
    }

    // The chosen columns in the order given, their names in any letter case; the formula
    // guard still knows the text columns.
    // The names are the English headers or those of the language in force.
    void columnsChosen_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QByteArray>("header");
        // Blanks around the names and their letter case do not count. The header shows the proper
        // names, in the order asked for.
        QTest::newRow("English") << QByteArray() << u" amount,PAYEE , Check #"_qs
                                 << QByteArray("Amount,Payee,Check #\r");
        QTest::newRow("German names in German")
            << QByteArray("[main]\nlanguage=de\n") << u"betrag,Empfänger,Scheck-Nr."_qs
            << QByteArray("Betrag,Empfänger,Scheck-Nr.\r");
        // English names are understood under any language, so a script works for every user, but
        // the header that is written stays in the language in force.
        QTest::newRow("English names in German")
            << QByteArray("[main]\nlanguage=de\n") << u"Amount,Payee,Check #"_qs
            << QByteArray("Betrag,Empfänger,Scheck-Nr.\r");
    }

    void columnsChosen()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, names);
        QFETCH(QByteArray, header);
        if (!settings.isEmpty())
            WriteSettings(settings);
        CopyInto(u"cli/formulas.ofx"_qs, u"f.ofx"_qs);
        const TRun run = Run({u"--columns"_qs, names, u"f.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QList<QByteArray> lines = Lines(Contents(Path(u"out.csv"_qs)));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], header);
        // The payee begins with "=", so it gets an apostrophe; then the cell is quoted and its own
        // quotes are doubled. The check number is empty, which leaves the comma at the end.
        QCOMPARE(
            lines[1],
            QByteArray("10.00,\"'=HYPERLINK(\"\"http://evil.example\"\",\"\"Refund\"\")\",\r"));
        // Both cells begin with a minus, but only the payee gets the apostrophe. An amount is a
        // number and must stay one, so the guard has to go by the column and not by the place that
        // the column was moved to.
        QCOMPARE(lines[2], QByteArray("-2.50,'-Fee,\r"));
    }

    // Both days are included, either end may stay open, and a row keeps the running
    // balance of the whole statement.
    void dateRangeKeepsTheDaysInside_data()
    {
        // The statement has one transaction each on 3, 5 and 15 March 2017. The second column
        // lists the days that must remain, in order. The rows also mix the two ways of giving an
        // option its value.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("from") << QStringList{u"--from"_qs, u"2017-03-05"_qs}
                              << QStringList{u"2017-03-05"_qs, u"2017-03-15"_qs};
        QTest::newRow("to") << QStringList{u"--to=2017-03-05"_qs}
                            << QStringList{u"2017-03-03"_qs, u"2017-03-05"_qs};
        QTest::newRow("one day") << QStringList{u"--from=2017-03-05"_qs, u"--to"_qs,
                                                u"2017-03-05"_qs}
                                 << QStringList{u"2017-03-05"_qs};
        // A range without transactions is no error: the file has its header alone and the status
        // is 0.
        QTest::newRow("none inside") << QStringList{u"--from=2018-01-01"_qs} << QStringList{};
        // The day numbered 0 is a day like any other, no open end.
        QTest::newRow("to the day numbered 0")
            << QStringList{u"--to=1899-12-30"_qs} << QStringList{};
        QTest::newRow("from the day numbered 0")
            << QStringList{u"--from=1899-12-30"_qs, u"--to=2017-03-03"_qs}
            << QStringList{u"2017-03-03"_qs};
    }

    void dateRangeKeepsTheDaysInside()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, days);
        CopyInto(u"ofx/checking-sgml.ofx"_qs, u"in.ofx"_qs);
        const TRun run = Run(options + QStringList{u"in.ofx"_qs, u"out.csv"_qs});
        QCOMPARE(run.ExitCode, 0);
        const QList<QByteArray> lines = Lines(Contents(Path(u"out.csv"_qs)));
        QStringList written;
        // Skips the header and takes the second cell, the date. value() gives an empty text for a
        // line without one, which then fails the comparison instead of ending the test program.
        for (const QByteArray& line : lines.mid(1))
            written.append(QString::fromUtf8(line.split(',').value(1)));
        QCOMPARE(written, days);
        // The balance of 854.50 also holds the transaction of 3 March, which two of the ranges
        // leave out. Running balances must therefore be worked out before the rows are narrowed
        // down.
        if (days.contains(u"2017-03-05"_qs))
            QVERIFY(Contents(Path(u"out.csv"_qs))
                        .contains("2017-03-05,CHECK 1042,-120.50,,120.50,854.50"));
    }

    // As the desktop starts the program with the files a user dropped on it: after "--"
    // nothing is a conversion, so a statement's own CSV or PDF file dropped beside it is
    // never overwritten (the window, which these files would open in, needs a display).
    void filesAfterDoubleDashOpenTheWindow()
    {
        CopyInto(u"cli/quoting.ofx"_qs, u"q.ofx"_qs);
        // Without the "--" both names would make the command line a conversion and be written
        // over, one as CSV and one as PDF.
        for (const QString& output : {u"kept.csv"_qs, u"kept.pdf"_qs}) {
            QFile file(Path(output));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own file");
            file.close();
            const TRun run = Run({u"--"_qs, u"q.ofx"_qs, output});
            QCOMPARE(run.ExitCode, 2);
            QVERIFY(run.Errors.contains("no display"));
            QCOMPARE(Contents(Path(output)), QByteArray("the user's own file"));
        }
    }
};

// Starts the tests with a QCoreApplication, so they need no display themselves. The class is
// declared in a .cpp file, so the output of moc has to be included below it.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"

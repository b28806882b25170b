// A statement converted in the window and on the command line, with the same settings, gives
// the same bytes: both take the formats, the table options and the columns from the settings.
#include "gui/MainWindow.h"
#include "model/ParsedAccount.h"
#include "platform/MessageBoxSink.h"
#include "presentation/FilePresenter.h"
#include "settings/Storage.h"
#include "support/FileBytes.h"
#include "support/QuietWindow.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestSameConversion : public QObject
{
    Q_OBJECT

private:
    // Holds the settings and both outputs. A new folder for each data row means that no row can
    // read a file left by the one before.
    std::unique_ptr<QTemporaryDir> FDir;

    QString Path(const QString& name) const { return FDir->filePath(name); }

    // Loads the input through the window's constructor, converts, and returns the bytes of the
    // file that the replaced save dialog named.
    QByteArray ConvertInTheWindow(const QString& input)
    {
        TStorage storage;
        // The same file that the command line finds through XDG_CONFIG_HOME, so both conversions
        // read one set of settings.
        storage.AssignFile(Path(u"config/Tamberlin/Ravelle.ini"_qs));
        TParsedFilePresenter presenter;
        const QString output = Path(u"window.csv"_qs);
        TWindowServices services = QuietWindowServices();
        services.SaveFile = [&output](QWidget*, const TFileDialogRequest&) { return output; };
        {
            // The inner block destroys the window before the presenter it refers to is cleared.
            TfmMain window(presenter, storage, TProductInfo{}, services, QuietMainCommands(),
                           {input});
            // Lets the events queued while the window was built run before the conversion starts.
            QCoreApplication::processEvents();
            window.Convert();
        }
        presenter.Clear();
        // Accounts sit in a list shared by the whole process and would carry over into the next
        // row. The loop ends because deleting an account takes it off that list.
        while (ParsedAccountList::Count() > 0)
            delete ParsedAccountList::Accounts().last();
        return FileBytes(output);
    }

    // Runs the real program as a child process with input and output as its two arguments, then
    // returns the bytes it wrote.
    QByteArray ConvertOnTheCommandLine(const QString& input)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, Path(u"config"_qs));
        // A platform plugin chosen for the test run is not passed on, so the program has to
        // convert without one being named.
        environment.remove(u"QT_QPA_PLATFORM"_qs);
        process.setProcessEnvironment(environment);
        const QString output = Path(u"command-line.csv"_qs);
        process.start(QStringLiteral(RAVELLE_EXECUTABLE), {input, output});
        // A timeout of 60 seconds or a nonzero exit code is logged with the program's error
        // output; the verdict is left to the byte comparison.
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        return FileBytes(output);
    }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        // Answers each message box with OK, since a real one would block the test.
        SetMessageBoxSink([](const QString&, int, const QString&) { return IDOK; });
    }

    void cleanup() { SetMessageBoxSink({}); }

    void sameBytesEitherWay_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("settings");
        const QString checking = QStringLiteral(RAVELLE_TEST_DATA "/ofx/checking-sgml.ofx");
        const QString splits = QStringLiteral(RAVELLE_TEST_DATA "/qif/bank-splits.qif");
        QTest::newRow("no settings") << checking << QByteArray();
        QTest::newRow("references, byte-order mark, quotes cleaned")
            << checking << QByteArray("fixreferences=1\ncsvbom=1\ncleanforquotes=1\n");
        QTest::newRow("columns and formats chosen")
            << splits
            << QByteArray("transactioncolumns=Date,Amount,Payee,Memo\nDateFormat=DD.MM.YYYY\n"
                          "CurrencyFormat=,0.00;-,0.00\nsplitamounts=1\n");
    }

    void sameBytesEitherWay()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, settings);
        // The settings must be complete on disk before either conversion starts, as both read this
        // file.
        QVERIFY(QDir().mkpath(Path(u"config/Tamberlin"_qs)));
        QFile ini(Path(u"config/Tamberlin/Ravelle.ini"_qs));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The row's lines follow the [main] header with no other header between, so
        // fixreferences=1, for example, lands in that section.
        ini.write("[main]\ninstalled=46000\nopenaftersave=0\n" + settings);
        ini.close();
        const QByteArray fromWindow = ConvertInTheWindow(input);
        // Two empty results would compare equal, so the window's output is first shown to hold
        // something.
        QVERIFY(!fromWindow.isEmpty());
        QCOMPARE(ConvertOnTheCommandLine(input), fromWindow);
    }
};

QTEST_MAIN(TestSameConversion)
#include "TestSameConversion.moc"

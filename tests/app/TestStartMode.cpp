#include "app/StartMode.h"

#include <QTest>

class TestStartMode : public QObject
{
    Q_OBJECT

private slots:
    void pickedFromTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("setupFailed");
        QTest::addColumn<TStartMode>("mode");
        QTest::newRow("no arguments") << QStringList() << false << TStartMode::Window;
        const QString program = QCoreApplication::applicationFilePath();
        QTest::newRow("setup") << QStringList{u"setup"_qs, program} << false << TStartMode::Setup;
        QTest::newRow("Setup is not setup")
            << QStringList{u"Setup"_qs, program} << false << TStartMode::Window;
        QTest::newRow("failed setup starts as usual")
            << QStringList{u"setup"_qs, program} << true << TStartMode::Window;
        QTest::newRow("setup of no program")
            << QStringList{u"setup"_qs, u"/nonexistent/ravelle"_qs} << false << TStartMode::Window;
        QTest::newRow("setup with a csv name converts")
            << QStringList{u"setup"_qs, u"out.csv"_qs} << false << TStartMode::Convert;
        QTest::newRow("quiet") << QStringList{u"a.qfx"_qs, u"b.qif"_qs, u"out.CSV"_qs} << false
                               << TStartMode::Convert;
        QTest::newRow("report") << QStringList{u"a.qfx"_qs, u"out.Pdf"_qs} << false
                                << TStartMode::Convert;
        QTest::newRow("a csv name alone")
            << QStringList{u"out.csv"_qs} << false << TStartMode::Window;
        QTest::newRow("files to show")
            << QStringList{u"a.qbo"_qs, u"b.qbo"_qs} << false << TStartMode::Window;
        QTest::newRow("help") << QStringList{u"--help"_qs} << false << TStartMode::Help;
        QTest::newRow("short help") << QStringList{u"-h"_qs} << false << TStartMode::Help;
        QTest::newRow("version") << QStringList{u"--version"_qs} << false << TStartMode::Version;
        // What the desktop starts: nothing after "--" is a conversion, setup, help or version.
        QTest::newRow("-- and a csv name")
            << QStringList{u"--"_qs, u"a.qfx"_qs, u"a.csv"_qs} << false << TStartMode::Window;
        QTest::newRow("-- and a pdf name")
            << QStringList{u"--"_qs, u"a.qfx"_qs, u"a.PDF"_qs} << false << TStartMode::Window;
        QTest::newRow("-- and setup")
            << QStringList{u"--"_qs, u"setup"_qs, program} << false << TStartMode::Window;
        QTest::newRow("-- and --version")
            << QStringList{u"--"_qs, u"--version"_qs} << false << TStartMode::Window;
    }

    void pickedFromTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, setupFailed);
        QFETCH(TStartMode, mode);
        QCOMPARE(PickStartMode(arguments, setupFailed), mode);
    }

    void windowPatterns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("files") << QStringList{u"a.qfx"_qs, u"b.qif"_qs}
                               << QStringList{u"a.qfx"_qs, u"b.qif"_qs};
        QTest::newRow("after --") << QStringList{u"--"_qs, u"a.qfx"_qs, u"a.csv"_qs}
                                  << QStringList{u"a.qfx"_qs, u"a.csv"_qs};
        QTest::newRow("a second -- is a name")
            << QStringList{u"--"_qs, u"--"_qs} << QStringList{u"--"_qs};
    }

    void windowPatterns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, patterns);
        QCOMPARE(WindowPatterns(arguments), patterns);
    }
};

QTEST_GUILESS_MAIN(TestStartMode)
#include "TestStartMode.moc"

/*
 * Checks how a list of command-line words becomes a start mode, a conversion target and the names
 * handed to the window. Each test pairs a data function, which lists argument lists with the
 * expected outcome, with a body that runs once per row. All bodies go through ParseCommandLine;
 * the first hands its result to PickStartMode together with the flag for a failed setup, the
 * others read the parsed fields directly. No window is opened, so the rows exercise the decisions
 * alone.
 */
#include "app/CommandLineOptions.h"
#include "app/ConversionTarget.h"
#include "app/StartMode.h"

#include <QTest>

class TestStartMode : public QObject
{
    Q_OBJECT

private slots:
    void pickedFromTheArguments_data()
    {
        // QFETCH in the test body finds these columns by name and type, so a renamed or retyped
        // column has to change there as well. Each row streams its values in the order the columns
        // are added.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("setupFailed");
        QTest::addColumn<TStartMode>("mode");
        QTest::newRow("no arguments") << QStringList() << false << TStartMode::Window;
        // The setup rows need a file that exists, since a path to nothing gives Window further
        // down. The running test's own executable is there on any machine.
        const QString program = QCoreApplication::applicationFilePath();
        QTest::newRow("setup") << QStringList{u"setup"_qs, program} << false << TStartMode::Setup;
        // The word is matched with its case: the same existing program follows, and only the
        // capital S turns the result from Setup into Window.
        QTest::newRow("Setup is not setup")
            << QStringList{u"Setup"_qs, program} << false << TStartMode::Window;
        // Same arguments as the "setup" row; only the flag differs. A setup that failed must fall
        // through to Window and not pick Setup a second time.
        QTest::newRow("failed setup starts as usual")
            << QStringList{u"setup"_qs, program} << true << TStartMode::Window;
        QTest::newRow("setup of no program")
            << QStringList{u"setup"_qs, u"/nonexistent/ravelle"_qs} << false << TStartMode::Window;
        // The output name in last place decides before the word "setup" does: out.csv makes this a
        // conversion, with "setup" left over as the input name.
        QTest::newRow("setup with a csv name converts")
            << QStringList{u"setup"_qs, u"out.csv"_qs} << false << TStartMode::Convert;
        // "out.CSV" and, below, "out.Pdf" show that the extension of the output is compared
        // without regard to case.
        QTest::newRow("quiet") << QStringList{u"a.qfx"_qs, u"b.qif"_qs, u"out.CSV"_qs} << false
                               << TStartMode::Convert;
        QTest::newRow("report") << QStringList{u"a.qfx"_qs, u"out.Pdf"_qs} << false
                                << TStartMode::Convert;
        // A conversion needs at least one input besides the output. Here the only name would be
        // the output, so it is treated as a file for the window.
        QTest::newRow("a csv name alone")
            << QStringList{u"out.csv"_qs} << false << TStartMode::Window;
        QTest::newRow("files to show")
            << QStringList{u"a.qbo"_qs, u"b.qbo"_qs} << false << TStartMode::Window;
        // A statement file that stands last is an input, although the program writes its
        // format too: converting into it would destroy it.
        QTest::newRow("a qif file last")
            << QStringList{u"a.qfx"_qs, u"b.qif"_qs} << false << TStartMode::Window;
        QTest::newRow("three ofx files") << QStringList{u"jan.ofx"_qs, u"feb.ofx"_qs, u"mar.ofx"_qs}
                                         << false << TStartMode::Window;
        QTest::newRow("an OFX file in capitals last")
            << QStringList{u"a.qif"_qs, u"B.OFX"_qs} << false << TStartMode::Window;
        QTest::newRow("a name without an extension last")
            << QStringList{u"a.qfx"_qs, u"statement"_qs} << false << TStartMode::Window;
        // The remaining formats that are recognised by a last name alone. addRow builds a separate
        // row name for each output, so a failure tells which extension broke.
        for (const QString& output :
             {u"out.xlsx"_qs, u"out.json"_qs, u"out.journal"_qs, u"out.Beancount"_qs}) {
            QTest::addRow("%s last", qPrintable(output))
                << QStringList{u"a.qfx"_qs, output} << false << TStartMode::Convert;
        }
        // Naming the output with -o lifts the rule about statement formats: out.qif is written
        // although a bare qif name in last place would count as an input.
        QTest::newRow("-o names a qif output")
            << QStringList{u"-o"_qs, u"out.qif"_qs, u"a.qfx"_qs, u"b.qif"_qs} << false
            << TStartMode::Convert;
        QTest::newRow("--output=")
            << QStringList{u"--output=out.ofx"_qs, u"a.qfx"_qs} << false << TStartMode::Convert;
        QTest::newRow("--output and its value")
            << QStringList{u"--output"_qs, u"out.ofx"_qs, u"a.qfx"_qs} << false
            << TStartMode::Convert;
        // Once -o is present the call is meant as a conversion, so a missing input, a missing
        // name, an extension of no known format or a second output ends in Usage and does not open
        // the window.
        QTest::newRow("-o without inputs")
            << QStringList{u"-o"_qs, u"out.qif"_qs} << false << TStartMode::Usage;
        QTest::newRow("-o without a name") << QStringList{u"-o"_qs} << false << TStartMode::Usage;
        QTest::newRow("-o of no format")
            << QStringList{u"-o"_qs, u"out.txt"_qs, u"a.qfx"_qs} << false << TStartMode::Usage;
        // The short and the long spelling count as the same option, so one of each already makes
        // two outputs.
        QTest::newRow("two outputs")
            << QStringList{u"-o"_qs, u"a.csv"_qs, u"--output=b.csv"_qs, u"a.qfx"_qs} << false
            << TStartMode::Usage;
        // Without "--summary" these two names would open the window. The option asks for a
        // conversion, and no name here can serve as its output, hence Usage.
        QTest::newRow("options before statement files only")
            << QStringList{u"--summary"_qs, u"a.qfx"_qs, u"b.qif"_qs} << false << TStartMode::Usage;
        // Counterpart of the csv row above: a qif name in last place is no output, so nothing
        // turns this into a conversion, and it does not start a setup either.
        QTest::newRow("setup with a qif name")
            << QStringList{u"setup"_qs, u"out.qif"_qs} << false << TStartMode::Window;
        QTest::newRow("help") << QStringList{u"--help"_qs} << false << TStartMode::Help;
        QTest::newRow("short help") << QStringList{u"-h"_qs} << false << TStartMode::Help;
        QTest::newRow("version") << QStringList{u"--version"_qs} << false << TStartMode::Version;
        // What the desktop starts: nothing after "--" is a conversion, setup, help or version.
        QTest::newRow("-- and a csv name")
            << QStringList{u"--"_qs, u"a.qfx"_qs, u"a.csv"_qs} << false << TStartMode::Window;
        // Without the "--" these names would convert, as the "report" row shows. After it, a.PDF
        // is just one more name for the window.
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
        // The two steps run as a chain: the parser sees only the words, and the setup flag enters
        // at the choice of the mode.
        QCOMPARE(PickStartMode(ParseCommandLine(arguments), setupFailed), mode);
    }

    // Which argument is the output, and which are the inputs.
    void conversionTarget_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("output");
        QTest::newRow("a csv file last") << QStringList{u"a.qfx"_qs, u"b.qif"_qs, u"out.CSV"_qs}
                                         << QStringList{u"a.qfx"_qs, u"b.qif"_qs} << u"out.CSV"_qs;
        QTest::newRow("options before them")
            << QStringList{u"--summary"_qs, u"a.qfx"_qs, u"out.pdf"_qs} << QStringList{u"a.qfx"_qs}
            << u"out.pdf"_qs;
        // No output can be found, so both the inputs and the output stay empty. The names
        // themselves are not lost: windowPatterns checks that they remain in Arguments.
        QTest::newRow("statement files only")
            << QStringList{u"a.qfx"_qs, u"b.qif"_qs} << QStringList() << QString();
        QTest::newRow("-o") << QStringList{u"-o"_qs, u"all.qif"_qs, u"jan.qif"_qs, u"feb.qif"_qs}
                            << QStringList{u"jan.qif"_qs, u"feb.qif"_qs} << u"all.qif"_qs;
        // With -o every argument is an input, a csv file last as well.
        QTest::newRow("-o and a csv file last")
            << QStringList{u"--output=all.ofx"_qs, u"a.qfx"_qs, u"b.csv"_qs}
            << QStringList{u"a.qfx"_qs, u"b.csv"_qs} << u"all.ofx"_qs;
        QTest::newRow("-o after other options")
            << QStringList{u"--skip-duplicates"_qs, u"--output"_qs, u"x.json"_qs, u"a.qfx"_qs}
            << QStringList{u"a.qfx"_qs} << u"x.json"_qs;
        // The first -o takes x.qif as its value. The second one stands behind "--" and is
        // therefore an input file that happens to be called "-o", not a second output.
        QTest::newRow("-o ends at --") << QStringList{u"-o"_qs, u"x.qif"_qs, u"--"_qs, u"-o"_qs}
                                       << QStringList{u"-o"_qs} << u"x.qif"_qs;
    }

    void conversionTarget()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, inputs);
        QFETCH(QString, output);
        const TConversionTarget target = ParseCommandLine(arguments).Target;
        QCOMPARE(target.Inputs, inputs);
        QCOMPARE(target.Output, output);
        // The format pointer is set exactly when there is an output: code that holds a target may
        // test either one. The row with statement files only covers the null case.
        QCOMPARE(target.Format != nullptr, !output.isEmpty());
    }

    void windowPatterns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("patterns");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("files") << QStringList{u"a.qfx"_qs, u"b.qif"_qs}
                               << QStringList{u"a.qfx"_qs, u"b.qif"_qs};
        // The separator itself is dropped from the names, while everything behind it stays in
        // order, a csv name included.
        QTest::newRow("after --") << QStringList{u"--"_qs, u"a.qfx"_qs, u"a.csv"_qs}
                                  << QStringList{u"a.qfx"_qs, u"a.csv"_qs};
        // Only the first "--" separates. With two of them, one is consumed and the other remains
        // as a name, so the list has one entry.
        QTest::newRow("a second -- is a name")
            << QStringList{u"--"_qs, u"--"_qs} << QStringList{u"--"_qs};
    }

    void windowPatterns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, patterns);
        // Names come back exactly as typed and in their order; nothing here requires the files to
        // exist.
        QCOMPARE(ParseCommandLine(arguments).Arguments, patterns);
    }
};

QTEST_GUILESS_MAIN(TestStartMode)
#include "TestStartMode.moc"

// The table of statement files: the reader is chosen by what the file's first lines show,
// else by the name's extension, in any letter case; a name that lost or shortened its
// extension is tried as OFX.
#include "readers/ReaderDispatch.h"
#include "readers/TextLines.h"

#include <QTest>

class TestReaderDispatch : public QObject
{
    Q_OBJECT

private slots:
    void readerOfName_data()
    {
        // QFETCH finds columns by these names and types, so they must match the variables in
        // readerOfName(). An empty kind marks a name for which FileKindOf() finds nothing.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind");
        QTest::newRow("QBO in capitals") << u"statement.QBO"_qs << u"OFX"_qs;
        QTest::newRow("qfx") << u"/home/u/statement.qfx"_qs << u"OFX"_qs;
        QTest::newRow("ofc") << u"x.ofc"_qs << u"OFX"_qs;
        QTest::newRow("aso") << u"x.aso"_qs << u"OFX"_qs;
        QTest::newRow("no extension") << u"statement"_qs << u"OFX"_qs;
        // The fallback to OFX covers this cut extension, but not "if" below, which must give no
        // kind at all.
        QTest::newRow("a shortened extension") << u"x.fx"_qs << u"OFX"_qs;
        QTest::newRow("qif") << u"list.qif"_qs << u"QIF"_qs;
        QTest::newRow("QMTF in capitals") << u"LIST.QMTF"_qs << u"QIF"_qs;
        QTest::newRow("csv") << u"statement.csv"_qs << QString();
        // camt files share ".xml" with every other XML file: only their content tells.
        QTest::newRow("xml") << u"statement.xml"_qs << QString();
        QTest::newRow("txt") << u"statement.txt"_qs << QString();
        // The extension has to match whole: beginning with "qif" is not enough.
        QTest::newRow("qifx") << u"statement.qifx"_qs << QString();
        QTest::newRow("a shortened QIF extension") << u"statement.if"_qs << QString();
        // Only ASCII letters change case: a dotless i does not make "qif".
        QTest::newRow("non-ASCII letter") << u"statement.q\u0131f"_qs << QString();
    }

    void readerOfName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, kind);
        const TFileKind* found = FileKindOf(fileName);
        // A null result becomes an empty string, which QCOMPARE holds equal to the QString() in
        // the rows without a kind.
        QCOMPARE(found ? found->Name.toString() : QString(), kind);
    }

    // Downloads are often named after the wrong kind, or after none.
    void readerOfContent_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        const QString sgml = u"OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<SIGNONMSGSRSV1>\n"_qs;
        const QString xml = u"<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX>\n"_qs;
        const QString qif = u"!Type:Bank\nD01/02/2024\nT-5.00\n^\n"_qs;
        QTest::newRow("OFX named .qif") << u"statement.qif"_qs << sgml << u"OFX"_qs;
        QTest::newRow("XML OFX named .txt") << u"statement.txt"_qs << xml << u"OFX"_qs;
        QTest::newRow("OFX with the root alone") << u"x.csv"_qs << u"\n  <ofx>\n"_qs << u"OFX"_qs;
        QTest::newRow("QIF named .ofx") << u"export.ofx"_qs << qif << u"QIF"_qs;
        // By its name alone this file would be taken as OFX, so the QIF header must win, even
        // behind an empty line and one that holds only a space.
        QTest::newRow("QIF after blank lines, no extension")
            << u"statement"_qs << (u"\n \n"_qs + qif) << u"QIF"_qs;
        QTest::newRow("QIF account list")
            << u"a.txt"_qs << u"!Account\nNChecking\n^\n"_qs << u"QIF"_qs;
        QTest::newRow("a ! further down is no QIF header")
            << u"a.txt"_qs << u"Date,Payee\n!Type:Bank\n"_qs << QString();
        const QString camt = u"camt"_qs;
        QTest::newRow("camt statement named .txt")
            << u"statement.txt"_qs
            << u"<?xml version=\"1.0\"?>\n<Document "
               u"xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">\n"_qs
            << camt;
        // Neither the prefix "c:" nor 20023 in place of 20022 may hide the camt.052 message. The
        // name has no extension, so a miss here would give OFX.
        QTest::newRow("camt report, prefixed, its namespace a little off")
            << u"report"_qs
            << u"<c:Document xmlns:c=\"urn:iso:std:iso:20023:tech:xsd:camt.052.001.08\">\n"_qs
            << camt;
        QTest::newRow("camt notification by its message element")
            << u"n.xml"_qs << u"<Document>\n<BkToCstmrDbtCdtNtfctn>\n"_qs << camt;
        QTest::newRow("nothing known: the name decides")
            << u"s.qfx"_qs << u"garbage\n"_qs << u"OFX"_qs;
        QTest::newRow("nothing known, no kind by name")
            << u"s.csv"_qs << u"Date,Payee,Amount\n"_qs << QString();
    }

    void readerOfContent()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        const TTextLines lines(text);
        TTextLinesSource source(lines);
        const TFileKind* found = FileKindOf(source, fileName);
        QCOMPARE(found ? found->Name.toString() : QString(), kind);
        // The reader then starts at the first line.
        QStringView first;
        QVERIFY(source.Next(first));
        QCOMPARE(first.toString(), lines.Line(0).toString());
    }

    void kindsReadByContent() { QCOMPARE(KindsReadByContent(), QStringList{u"camt"_qs}); }

    void extensionsInTheOrderListed()
    {
        // Lists compare element by element, so a change of order fails too. The outer parentheses
        // keep the macro from splitting its arguments at the commas inside the braces.
        QCOMPARE(StatementExtensions(), (QStringList{u"ofx"_qs, u"qfx"_qs, u"qbo"_qs, u"ofc"_qs,
                                                     u"aso"_qs, u"qif"_qs, u"qmtf"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestReaderDispatch)
#include "TestReaderDispatch.moc"

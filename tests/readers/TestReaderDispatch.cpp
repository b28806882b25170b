// The table of statement files: the reader is chosen by the name's extension alone, in any
// letter case; a name that lost or shortened its extension is tried as OFX.
#include "readers/ReaderDispatch.h"

#include <QTest>

class TestReaderDispatch : public QObject
{
    Q_OBJECT

private slots:
    void readerOfName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind");
        QTest::newRow("QBO in capitals") << u"statement.QBO"_qs << u"OFX"_qs;
        QTest::newRow("qfx") << u"/home/u/statement.qfx"_qs << u"OFX"_qs;
        QTest::newRow("ofc") << u"x.ofc"_qs << u"OFX"_qs;
        QTest::newRow("aso") << u"x.aso"_qs << u"OFX"_qs;
        QTest::newRow("no extension") << u"statement"_qs << u"OFX"_qs;
        QTest::newRow("a shortened extension") << u"x.fx"_qs << u"OFX"_qs;
        QTest::newRow("qif") << u"list.qif"_qs << u"QIF"_qs;
        QTest::newRow("QMTF in capitals") << u"LIST.QMTF"_qs << u"QIF"_qs;
        QTest::newRow("csv") << u"statement.csv"_qs << QString();
        QTest::newRow("txt") << u"statement.txt"_qs << QString();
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
        QCOMPARE(found ? found->Name.toString() : QString(), kind);
    }

    void extensionsInTheOrderListed()
    {
        QCOMPARE(StatementExtensions(), (QStringList{u"ofx"_qs, u"qfx"_qs, u"qbo"_qs, u"ofc"_qs,
                                                     u"aso"_qs, u"qif"_qs, u"qmtf"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestReaderDispatch)
#include "TestReaderDispatch.moc"

#include "platform/TextRules.h"

#include <QTest>

class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    // The search takes eight characters at a time where it can: hits in the first block,
    // in a later one and in the tail after the last full block must all be found.
    void findEither_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("expected");
        const QString longText = u"abcdefghijklmnopqrstu<vwx>yz"_qs;
        QTest::newRow("empty") << QString() << qsizetype(0) << qsizetype(-1);
        QTest::newRow("short, first") << u"a<b"_qs << qsizetype(0) << qsizetype(1);
        QTest::newRow("short, second") << u"a>b"_qs << qsizetype(0) << qsizetype(1);
        QTest::newRow("later block") << longText << qsizetype(0) << qsizetype(21);
        QTest::newRow("from past a hit") << longText << qsizetype(22) << qsizetype(25);
        QTest::newRow("tail after the blocks")
            << u"abcdefghijklmnopq>"_qs << qsizetype(3) << qsizetype(17);
        QTest::newRow("none") << u"abcdefghijklmnopqrstuvwxyz"_qs << qsizetype(0) << qsizetype(-1);
        QTest::newRow("from past the end") << u"a<b"_qs << qsizetype(5) << qsizetype(-1);
    }

    void findEither()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, expected);
        QCOMPARE(FindEither(text, u'<', u'>', from), expected);
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "TestTextRules.moc"

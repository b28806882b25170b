// What a worksheet cell's text becomes in the sheet's XML.
#include "output/SheetXml.h"

#include <QTest>

class TestSheetXml : public QObject
{
    Q_OBJECT

private slots:
    void escapesWhatXmlCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << u"Café Zürich"_qs << u"Café Zürich"_qs;
        QTest::newRow("markup") << u"A & B <c>"_qs << u"A &amp; B &lt;c&gt;"_qs;
        // A character that cannot stand becomes _xHHHH_, its code in four hex digits. CR is among
        // them because an XML parser would turn a bare one into a line feed.
        QTest::newRow("control characters") << u"a\u0001b\rc"_qs << u"a_x0001_b_x000D_c"_qs;
        QTest::newRow("tab and line feed stand") << u"a\tb\nc"_qs << u"a\tb\nc"_qs;
        QTest::newRow("not a character") << u"a\uFFFEb"_qs << u"a_xFFFE_b"_qs;
        // Escaping the first underscore keeps a reader from decoding the text to the letter A.
        QTest::newRow("looks like an escape") << u"_x0041_"_qs << u"_x005F_x0041_"_qs;
        // Two hex digits make no escape, so nothing is changed.
        QTest::newRow("underscores of no escape") << u"a_b _x12_"_qs << u"a_b _x12_"_qs;
    }

    void escapesWhatXmlCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(EscapedCellText(text), escaped);
    }

    void columnNames_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("name");
        // Columns count from 0, and the letters work as base 26 without a zero: XFD is 24*676 +
        // 6*26 + 4 = 16384, less one.
        for (const auto& [column, name] :
             {std::pair{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {16383, "XFD"}})
            QTest::newRow(name) << column << QByteArray(name);
    }

    void columnNames()
    {
        QFETCH(int, column);
        QFETCH(QByteArray, name);
        QCOMPARE(TSheetXml::ColumnName(column), name);
    }
};

QTEST_GUILESS_MAIN(TestSheetXml)
#include "TestSheetXml.moc"

// The rows of the translation editor and the files it saves.
#include "i18n/LanguageFile.h"
#include "i18n/TranslationRows.h"

#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <QTest>

// Takes language lines through the editor's cycle: BuildTranslationRows pairs them with a
// reference, TranslationRowLines turns the rows back into lines, and SaveLanguageLines writes
// lines to disk. The table-driven rows() checks both the two columns and the way back, while the
// other tests cover an edited value and the exact bytes of a saved file.
class TestTranslationRows : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("reference");
        // "E" for an entry, "-" for a row that is not, then the left and right column.
        QTest::addColumn<QStringList>("shown");

        const QStringList english = {u"[TfmMain]"_qs, u"10003=Browse"_qs, u"10007=QIF Dates:"_qs,
                                     u"[credits]"_qs, u"1=Tamberlin"_qs};
        QTest::newRow("a new translation starts as a copy of the reference")
            << english << english
            << QStringList{u"-|[TfmMain]|"_qs, u"E|Browse|Browse"_qs, u"E|QIF Dates:|QIF Dates:"_qs,
                           u"-|[credits]|"_qs, u"E|Tamberlin|Tamberlin"_qs};
        // The value keeps the blank after the equals sign. Key 10099 is not in the reference, so
        // its own text fills both columns, and reference keys absent from the lines, such as
        // 10007, add no row.
        QTest::newRow("the left column shows the reference text")
            << QStringList{u"[TfmMain]"_qs, u"10003 = Durchsuchen"_qs, u"10099=Neu"_qs} << english
            << QStringList{u"-|[TfmMain]|"_qs, u"E|Browse| Durchsuchen"_qs, u"E|Neu|Neu"_qs};
        QTest::newRow("the first reference line of a key counts, in any section")
            << QStringList{u"1=Anna"_qs}
            << QStringList{u"[a]"_qs, u"1=first"_qs, u"[b]"_qs, u"1=second"_qs}
            << QStringList{u"E|first|Anna"_qs};
        QTest::newRow("empty lines and lines without equals sign are not entries")
            << QStringList{QString(), u"just text"_qs, u"x=[y]"_qs} << QStringList()
            << QStringList{u"-||"_qs, u"-|just text|"_qs, u"-|x=[y]|"_qs};
    }

    void rows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, reference);
        QFETCH(QStringList, shown);
        const QList<TTranslationRow> rows = BuildTranslationRows(lines, reference);
        QStringList actual;
        for (const TTranslationRow& row : rows)
            actual << (row.IsEntry ? u"E|"_qs : u"-|"_qs) + row.Original + u'|' + row.Value;
        QCOMPARE(actual, shown);
        // Unedited rows must give back the input exactly, including the blanks in "10003 =
        // Durchsuchen" and lines that are not entries.
        QCOMPARE(TranslationRowLines(rows), lines);
    }

    void editedValueIsSaved()
    {
        QList<TTranslationRow> rows =
            BuildTranslationRows({u"[TfmMain]"_qs, u"10003=Browse"_qs}, {});
        // Row 0 is the section heading, so the entry is row 1.
        rows[1].Value = u"Durchsuchen"_qs;
        QCOMPARE(TranslationRowLines(rows),
                 (QStringList{u"[TfmMain]"_qs, u"10003=Durchsuchen"_qs}));
    }

    void savedFileIsUtf8WithMarkAndCrLf()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(u"de-at.lng"_qs);
        QVERIFY(SaveLanguageLines(fileName, {u"[TfmMain]"_qs, u"10003=Übersicht"_qs}));
        // The literal is split after \x9C because the "be" of "bersicht" are hex digits and would
        // be read as part of the escape.
        QCOMPARE(FileBytes(fileName), QByteArray("\xEF\xBB\xBF[TfmMain]\r\n10003=\xC3\x9C"
                                                 "bersicht\r\n"));
        // Reading back must drop the byte-order mark and must not turn the final line end into an
        // extra empty line.
        QCOMPARE(SplitLanguageText(FileBytes(fileName)),
                 (QStringList{u"[TfmMain]"_qs, u"10003=Übersicht"_qs}));

        QString error;
        // The folder "missing" was never created, so the save has to fail and fill in the error
        // text.
        QVERIFY(!SaveLanguageLines(dir.filePath(u"missing/de.lng"_qs), {u"1=x"_qs}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslationRows)
#include "TestTranslationRows.moc"

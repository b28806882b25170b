// The text format of language files: entries, section headers and the lookup of a window's
// section, with the odd lines that hand-edited files contain.
#include "i18n/LanguageFile.h"

#include <QTest>

// Checks the three stages a language file passes through: bytes are split into lines, lines are
// grouped into sections, and a single line is parsed into key and value. Each stage has its own
// data table and is called directly, without files or a translator. The rows fix the tolerant
// reading: odd input yields a key of 0, an empty list or a default section instead of an error.
class TestLanguageFile : public QObject
{
    Q_OBJECT

private slots:
    void entry_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("plain") << u"10003=Browse"_qs << 10003 << u"Browse"_qs;
        QTest::newRow("blanks and tabs around both")
            << u"  10003 \t=  Browse \t"_qs << 10003 << u"Browse"_qs;
        // The literal is cut into pieces so that the hex escapes do not swallow the digits and
        // letters after them. Characters up to the blank are trimmed at both ends; 0x7F lies above
        // it and stays in the value.
        QTest::newRow("control characters around both") << u"\x01"
                                                           "10003\x02=\x1f"
                                                           "Browse\x7f"_qs
                                                        << 10003 << u"Browse\x7f"_qs;
        QTest::newRow("nothing after the equals sign") << u"10003="_qs << 10003 << QString();
        // The first equals sign divides the line, later ones belong to the value.
        QTest::newRow("value holds another equals sign")
            << u"10003=a = b"_qs << 10003 << u"a = b"_qs;
        QTest::newRow("key that is not a number") << u"Browse=x"_qs << 0 << u"x"_qs;
        QTest::newRow("key with trailing letters") << u"10003a=x"_qs << 0 << u"x"_qs;
        // 75539 is 65536 + 10003. Cut to 16 bits it would pass for key 10003, so the range has to
        // be checked before the number is narrowed.
        QTest::newRow("key beyond 16 bits") << u"75539=x"_qs << 0 << u"x"_qs;
        QTest::newRow("negative key") << u"-1=x"_qs << 0 << u"x"_qs;
        // Without an equals sign nothing is taken from the line, not even the number at its start.
        QTest::newRow("no equals sign") << u"10003 Browse"_qs << 0 << QString();
        QTest::newRow("accelerator and placeholder kept")
            << u"31002=Neue &Version %s"_qs << 31002 << u"Neue &Version %s"_qs;
    }

    void entry()
    {
        QFETCH(QString, line);
        QFETCH(int, key);
        QFETCH(QString, value);
        const TLanguageEntry entry = ParseLanguageEntry(line);
        QCOMPARE(int(entry.Key), key);
        QCOMPARE(entry.Value, value);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        // The last line break ends a line and does not begin an empty one.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("lone LF and lone CR")
            << QByteArray("a\nb\rc") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
        // CR LF counts as one break: two pairs in a row leave one empty line, not three.
        QTest::newRow("empty lines kept")
            << QByteArray("a\r\n\r\nb") << QStringList{u"a"_qs, QString(), u"b"_qs};
        QTest::newRow("byte-order mark skipped")
            << QByteArray("\xEF\xBB\xBF[TfmMain]\r\n") << QStringList{u"[TfmMain]"_qs};
        // The literal is split because the b after \x9C would be read as another hex digit.
        QTest::newRow("UTF-8 text") << QByteArray("10003=\xC3\x9C"
                                                  "bersicht")
                                    << QStringList{u"10003=Übersicht"_qs};
        // The length is given because the text holds NULs and would otherwise end at the first.
        // The thirteenth byte is a NUL behind the line break, and it must not produce a further
        // line.
        QTest::newRow("NUL dropped")
            << QByteArray("10017=a\0b\0\r\n\0", 13) << QStringList{u"10017=ab"_qs};
        QTest::newRow("empty") << QByteArray() << QStringList();
    }

    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLanguageText(bytes), lines);
    }

    void section_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("section found")
            << u"[TfmImportLoading]\n14001=L\n[TfmMain]\n10003=B\n10007=Q"_qs << u"TfmMain"_qs
            << QStringList{u"10003=B"_qs, u"10007=Q"_qs};
        QTest::newRow("name compared without letter case")
            << u"[Credits]\n1=Anna"_qs << u"credits"_qs << QStringList{u"1=Anna"_qs};
        QTest::newRow("header without closing bracket")
            << u"[TfmMain\n10003=B"_qs << u"TfmMain"_qs << QStringList{u"10003=B"_qs};
        QTest::newRow("text after the closing bracket ignored")
            << u"  [TfmMain] ; main window\n10003=B"_qs << u"TfmMain"_qs
            << QStringList{u"10003=B"_qs};
        // The header is recognised by its bracket anywhere in the line, so 10003=Browse [x] starts
        // section x and the next entry belongs there.
        QTest::newRow("a bracket in a value opens a section")
            << u"[TfmMain]\n10003=Browse [x]\n10007=Q"_qs << u"x"_qs << QStringList{u"10007=Q"_qs};
        // The same text seen from the other side: the bracket ends TfmMain before it has an entry,
        // so the lookup finds nothing.
        QTest::newRow("a header without entries is not recorded")
            << u"[TfmMain]\n10003=Browse [x]\n10007=Q"_qs << u"TfmMain"_qs << QStringList();
        QTest::newRow("second section of the same name ignored")
            << u"[TfmMain]\n10003=first\n[Other]\n1=o\n[TfmMain]\n10003=second"_qs << u"TfmMain"_qs
            << QStringList{u"10003=first"_qs};
        // Entries before any header form a default section, used when the section asked for is
        // missing.
        QTest::newRow("entries before the first header serve a missing section")
            << u"10003=B\n[TfmImportLoading]\n14001=L"_qs << u"TfmMain"_qs
            << QStringList{u"10003=B"_qs};
        QTest::newRow("a file without headers serves every window")
            << u"10003=B\n14001=L"_qs << u"TfmImportLoading"_qs
            << QStringList{u"10003=B"_qs, u"14001=L"_qs};
        // Duplicates are not merged here; both reach the caller in file order.
        QTest::newRow("empty lines skipped, duplicate keys kept in order")
            << u"[TfmMain]\n\n10003=a\n\n10003=b\n"_qs << u"TfmMain"_qs
            << QStringList{u"10003=a"_qs, u"10003=b"_qs};
        QTest::newRow("missing section and no default section")
            << u"[TfmImportLoading]\n14001=L"_qs << u"TfmMain"_qs << QStringList();
    }

    void section()
    {
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QStringList, entries);
        // The rows separate lines with plain line feeds, so the byte splitter tested above plays
        // no part here.
        const QList<TLanguageSection> sections = ParseLanguageLines(text.split(u'\n'));
        QCOMPARE(EntriesOfSection(sections, section), entries);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "TestLanguageFile.moc"

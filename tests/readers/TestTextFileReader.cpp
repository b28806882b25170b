/*
 * Checks how bytes become lines of text, and that reading them from a file gives the same lines as
 * decoding them in memory. One table of byte samples serves two tests: decoding() holds
 * DecodeTextLines() to lines written by hand, and readingAFile() then uses that function as the
 * reference for ReadTextLines() and TFileLines. A TFileLines is used up by a pass over it, so
 * Rewind() comes before each further pass. The remaining tests cover paths that must be refused,
 * an empty file and a file that changes during the read.
 */
#include "readers/TextFileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace {

QStringList AllLines(const TTextLines& lines)
{
    QStringList result;
    for (qsizetype i = 0; i < lines.Count(); ++i)
        result.append(lines.Line(i).toString());
    return result;
}

QStringList AllLines(TLineSource& source)
{
    QStringList result;
    for (QStringView line; source.Next(line);)
        result.append(line.toString());
    return result;
}

// The first lines one at a time, the rest many at a time.
QStringList LinesInBulk(TLineSource& source, int first)
{
    QStringList result;
    QStringView line;
    while (result.size() < first && source.Next(line))
        result.append(line.toString());
    QString rest;
    // The pieces are joined before they are split into lines, so it does not matter where
    // NextLines() ends one. If the source runs out within the first lines, the rest stays empty
    // and must add no line.
    for (QStringView text; source.NextLines(text);)
        rest += text;
    return result + AllLines(TTextLines(rest));
}

void WriteFile(const QString& name, const QByteArray& content)
{
    // The file is closed, and so flushed, when this object goes out of scope; whoever opens the
    // name next sees the full content.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class TestTextFileReader : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("utf-8 without mark")
            << QByteArray("Caf\xC3\xA9\nx") << QStringList{u"Caf\u00E9"_qs, u"x"_qs};
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFz\r\n") << QStringList{u"z"_qs};
        // E9 followed by a space is not valid UTF-8, so the line is read as windows-1252, where 80
        // is the euro sign and 96 an en dash.
        QTest::newRow("windows-1252")
            << QByteArray("Caf\xE9 \x80 \x96") << QStringList{u"Caf\u00E9 \u20AC \u2013"_qs};
        // The length is given because the constructor would otherwise stop at the first nul: 2
        // bytes of mark and 4 characters of 2 bytes make 10. The literal is split because the "a"
        // would be read as another digit of the hex escape.
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE"
                                                 "a\0\r\0\n\0b\0",
                                                 10)
                                   << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("utf-16 be")
            << QByteArray("\xFE\xFF\0a\0\r\0b", 8) << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("utf-16 odd length") << QByteArray("\xFF\xFE"
                                                         "a\0b",
                                                         5)
                                           << QStringList{u"a\uFFFD"_qs};
        QTest::newRow("every line break")
            << QByteArray("a\rb\nc\r\nd\n\ne")
            << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, QString(), u"e"_qs};
        QTest::newRow("line breaks among long lines")
            << QByteArray("abcdefghij\rklmnopqrstuvw\r\n0123456\n\n89abcdefghijklmnopq")
            << QStringList{u"abcdefghij"_qs, u"klmnopqrstuvw"_qs, u"0123456"_qs, QString(),
                           u"89abcdefghijklmnopq"_qs};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("mark inside the text is a character")
            << QByteArray("x\n\xEF\xBB\xBFy") << QStringList{u"x"_qs, u"\uFEFFy"_qs};
        // The encoding is chosen line by line: only the line with the lone E9 is read as
        // windows-1252. Were the whole text switched, C3 AB in the first line would come out as
        // two characters.
        QTest::newRow("one windows-1252 line in utf-8")
            << QByteArray("Zo\xC3\xAB\r\nCaf\xE9\r\n\xE2\x82\xAC 5")
            << QStringList{u"Zo\u00EB"_qs, u"Caf\u00E9"_qs, u"\u20AC 5"_qs};
        QTest::newRow("windows-1252 line between lone CRs")
            << QByteArray("Zo\xC3\xAB\rCaf\xE9\rZo\xC3\xAB")
            << QStringList{u"Zo\u00EB"_qs, u"Caf\u00E9"_qs, u"Zo\u00EB"_qs};
        QTest::newRow("cut utf-8 sequence at the end")
            << QByteArray("Zo\xC3\xAB\nCaf\xC3") << QStringList{u"Zo\u00EB"_qs, u"Caf\u00C3"_qs};
        // With no mark, the nuls tell the byte order: here they follow the ASCII characters, in
        // the next row they precede them.
        QTest::newRow("utf-16 le without mark") << QByteArray("<\0O\0F\0X\0>\0\r\0\n\0\xE9\0", 16)
                                                << QStringList{u"<OFX>"_qs, u"\u00E9"_qs};
        QTest::newRow("utf-16 be without mark") << QByteArray("\0<\0O\0F\0X\0>\0\n\0\xE9", 14)
                                                << QStringList{u"<OFX>"_qs, u"\u00E9"_qs};
        QTest::newRow("nul characters dropped")
            << QByteArray("<NAME>Jo\0hn\n\0x", 14) << QStringList{u"<NAME>John"_qs, u"x"_qs};
        QTest::newRow("nul characters dropped from utf-16") << QByteArray("\xFF\xFE"
                                                                          "a\0\0\0b\0",
                                                                          8)
                                                            << QStringList{u"ab"_qs};
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(AllLines(DecodeTextLines(bytes)), expected);
    }

    // A file is read in pieces; read from a file, whole or while its lines are handed out,
    // the same bytes give the same lines, wherever a piece ends among them.
    void readingAFile_data()
    {
        decoding_data();
        // Read line by line, a mark at a line start is dropped; once a later piece shows
        // that the text is not UTF-8 throughout, the earlier one must be read that way too.
        QTest::newRow("mark at a line start, then windows-1252 a piece later")
            << (QByteArray("x\n\xEF\xBB\xBFy\n") + QByteArray(3 << 20, 'p') + "\nCaf\xE9")
            << QStringList{};
        QTest::newRow("mark after a lone CR, then windows-1252 a piece later")
            << (QByteArray("x\r\xEF\xBB\xBFy\r") + QByteArray(3 << 20, 'p') + "\rCaf\xE9")
            << QStringList{};
        // Without padding, the CR is the last byte of the first piece, and the nul and LF open the
        // second.
        QTest::newRow("CR LF and a nul across pieces")
            << (QByteArray(FilePieceBytes - 1, 'p') + QByteArray("\r\0\nq", 4)) << QStringList{};
    }

    void readingAFile()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString name = dir.filePath(u"s.ofx"_qs);
        // The sample starts at offset padding, since the filler line counts its line feed. With
        // FilePieceBytes - 2, two bytes of the sample end the first piece, which cuts a UTF-8 mark
        // after EF BB; with FilePieceBytes it starts a new piece, where a mark must not pass for
        // the start of the file.
        for (const qsizetype padding : {qsizetype(0), FilePieceBytes - 2, FilePieceBytes}) {
            const QByteArray content =
                padding == 0 ? bytes : QByteArray(padding - 1, 'p') + '\n' + bytes;
            WriteFile(name, content);
            const TTextLines decoded = DecodeTextLines(content);
            TTextLines lines;
            QVERIFY(ReadTextLines(name, lines));
            QCOMPARE(lines.Text(), decoded.Text());
            // Read on this thread, then again on a thread of its own.
            TFileLines fileLines;
            QVERIFY(fileLines.Open(name));
            QCOMPARE(AllLines(fileLines), AllLines(decoded));
            fileLines.Rewind();
            // Changes from Next() to NextLines() after two lines; the bulk text must go on at the
            // third, with nothing lost or repeated.
            QCOMPARE(LinesInBulk(fileLines, 2), AllLines(decoded));
            fileLines.Rewind();
            fileLines.ReadAhead();
            QCOMPARE(AllLines(fileLines), AllLines(decoded));
            fileLines.Rewind();
            QCOMPARE(LinesInBulk(fileLines, 2), AllLines(decoded));
            QVERIFY(fileLines.Finish().isEmpty());
        }
    }

    void readsFilesAndRefusesTheRest()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"s.ofx"_qs);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<OFX>\r\n<STMTRS>");
        file.close();

        TTextLines lines;
        QVERIFY(ReadTextLines(name, lines));
        QCOMPARE(AllLines(lines), (QStringList{u"<OFX>"_qs, u"<STMTRS>"_qs}));

        QString failure;
        QVERIFY(!ReadTextLines(dir.filePath(u"missing.ofx"_qs), lines, &failure));
        QCOMPARE(failure, u"No such file or directory"_qs);
        QVERIFY(!ReadTextLines(dir.path(), lines, &failure));
        QCOMPARE(failure, u"Is a folder"_qs);
        // The check before left the same message here, which would let the next comparison pass
        // even if Open() set nothing.
        failure.clear();
        QVERIFY(!TFileLines().Open(dir.path(), &failure));
        QCOMPARE(failure, u"Is a folder"_qs);
        const QString pipe = dir.filePath(u"pipe.ofx"_qs);
        // Opening a pipe for reading normally waits for a writer, and there is none, so a reader
        // that did not refuse it could hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(!ReadTextLines(pipe, lines, &failure));
        QCOMPARE(failure, u"Not a regular file"_qs);
        // Line starts are kept in 32 bits; a file that may hold more characters is refused
        // before it is read (a sparse file: no disk space is used).
        const QString huge = dir.filePath(u"huge.ofx"_qs);
        QFile hugeFile(huge);
        QVERIFY(hugeFile.open(QIODevice::WriteOnly));
        // Size in bytes is a sufficient bound, as none of the encodings gives more than one UTF-16
        // unit per byte.
        QVERIFY(hugeFile.resize(TTextLines::MostCharacters + 1));
        hugeFile.close();
        QVERIFY(!ReadTextLines(huge, lines, &failure));
        QCOMPARE(failure, u"File too large"_qs);
        QCOMPARE(lines.Count(), 2); // untouched by the failures

        const QString empty = dir.filePath(u"empty.qif"_qs);
        QFile emptyFile(empty);
        QVERIFY(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.close();
        // An empty file is a success, unlike the cases above, and replaces the two old lines.
        QVERIFY(ReadTextLines(empty, lines));
        QCOMPARE(lines.Count(), 0);
    }

    // Another program empties the file and makes it long again while it is read: each read
    // gives whatever the file held at that moment, and the process survives.
    void fileChangingWhileItIsRead()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(u"s.qif"_qs);
        // 18 bytes repeated 1048576 times make 18 MiB, long enough for the resizing to fall within
        // a read.
        const QByteArray block = QByteArray("D1/2/2017\nT5.00\n^\n").repeated(1 << 20);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(block), block.size());
        file.flush();
        std::atomic<bool> done = false;
        std::thread writer([&] {
            while (!done) {
                file.resize(0);
                file.resize(block.size());
            }
        });
        for (int i = 0; i < 10; ++i) {
            TTextLines lines;
            // The result is ignored because success and failure are both allowed here; only the
            // length of the text is bounded.
            ReadTextLines(name, lines);
            QVERIFY(lines.Text().size() <= block.size());
        }
        // Must come before join(), which would otherwise wait forever for the loop to end.
        done = true;
        writer.join();
    }
};

QTEST_GUILESS_MAIN(TestTextFileReader)
#include "TestTextFileReader.moc"

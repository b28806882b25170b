/*
 * Tests the ZIP reader against archives built in memory, some with deliberately wrong fields, and
 * against files made by other archivers. TOpenArchive opens a byte array as an archive and ReadAll
 * drains an entry's stream, recording the bytes, the end and any error. The tests separate two
 * stages of failure: a broken structure makes opening throw TZipError, while damaged entry data
 * lets the archive open and shows up as a read error. Rows that patch bytes rely on the fixed
 * field offsets of the ZIP records, so a patch must keep the length of what it replaces.
 */
#include "update/ZipArchive.h"
#include "update/ZipError.h"

#include "support/ZipBuilder.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

// Lets a whole entry be a column of a test table. It stands outside the unnamed namespace because
// the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(TZipBuilder::TEntry)

namespace {

// Complete is set only when the stream reports its end. After a failure Bytes keeps what arrived
// before it, so a test can check how much a damaged entry yielded.
struct TRead
{
    QByteArray Bytes;
    bool Complete = false;
    QString Error;
};

// Reads in pieces of the given size until the end or a failure.
TRead ReadAll(QIODevice& stream, qint64 piece = 4096)
{
    TRead result;
    QByteArray buffer(piece, '\0');
    for (;;) {
        const qint64 count = stream.read(buffer.data(), piece);
        if (count < 0) {
            result.Error = stream.errorString();
            return result;
        }
        // Zero is taken as the end of the entry, so a stream has to report damage with a negative
        // count to be seen as failing.
        if (count == 0) {
            result.Complete = true;
            return result;
        }
        // A read may deliver less than was asked for; only the part that was filled is taken.
        result.Bytes += buffer.left(count);
    }
}

// An archive held in memory, opened.
class TOpenArchive
{
public:
    // Errors from opening leave the constructor as exceptions, which OpenError relies on.
    explicit TOpenArchive(const QByteArray& bytes)
        : FBytes(bytes),
          FBuffer(&FBytes)
    {
        FBuffer.open(QIODevice::ReadOnly);
        FArchive.OpenArchive(&FBuffer);
    }

    TZipArchive& operator*() { return FArchive; }
    TZipArchive* operator->() { return &FArchive; }

    // A name that isn't found gives an incomplete result with the error "no entry". The stream is
    // gone when this returns, so successive reads of one archive don't overlap.
    TRead Read(const QString& name, qint64 piece = 4096)
    {
        const std::unique_ptr<QIODevice> stream = FArchive.OpenFile(name);
        if (!stream)
            return {QByteArray(), false, u"no entry"_qs};
        return ReadAll(*stream, piece);
    }

private:
    // The order of the members matters: the buffer points at the bytes, and the archive reads from
    // the buffer. They are built in this order and destroyed in reverse, so the archive goes
    // first.
    QByteArray FBytes;
    QBuffer FBuffer;
    TZipArchive FArchive;
};

// Returns the message of the TZipError thrown on opening, or an empty string if the archive
// opened. No entry is read, so a refusal comes from opening alone.
QString OpenError(const QByteArray& bytes)
{
    try {
        TOpenArchive archive(bytes);
    } catch (const TZipError& error) {
        return error.Message();
    }
    return QString();
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Such data hardly
// compresses, unlike the repeated text used beside it.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Returns an empty array if the file can't be opened; the comparison with an entry of 22500 bytes
// then fails.
QByteArray Payload()
{
    QFile file(QStringLiteral(RAVELLE_TEST_DATA "/zip/payload.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites bytes in a copy without moving the rest, so offsets found earlier stay valid.
QByteArray Patched(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

} // namespace

class TestZipArchive : public QObject
{
    Q_OBJECT

private slots:
    void namesMatch_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("backslashes and capitals stored")
            << QByteArray("Bin\\Ravelle.EXE") << u"bin/ravelle.exe"_qs << true;
        QTest::newRow("backslashes and capitals asked")
            << QByteArray("bin/ravelle") << u"BIN\\Ravelle"_qs << true;
        QTest::newRow("drive prefix") << QByteArray("C:/dir/Ravelle") << u"dir/ravelle"_qs << true;
        QTest::newRow("drive prefix with backslashes")
            << QByteArray("C:\\dir\\Ravelle") << u"dir/Ravelle"_qs << true;
        QTest::newRow("drive prefix asked")
            << QByteArray("dir/Ravelle") << u"D:\\dir\\Ravelle"_qs << true;
        QTest::newRow("one leading slash") << QByteArray("/Ravelle") << u"Ravelle"_qs << true;
        // After one slash is dropped the stored name is still "/Ravelle", which differs from
        // "Ravelle".
        QTest::newRow("only one leading slash goes")
            << QByteArray("//Ravelle") << u"Ravelle"_qs << false;
        QTest::newRow("other name") << QByteArray("Ravelle") << u"Ravell"_qs << false;
        QTest::newRow("dot-dot kept as a name")
            << QByteArray("../Ravelle") << u"Ravelle"_qs << false;
        // The stored UTF-8 name begins with a capital É and the one asked for with a small é; only
        // ASCII letters are folded.
        QTest::newRow("letter case beyond ASCII counts")
            << QByteArray("\xc3\x89t\xc3\xa9") << u"\u00e9t\u00e9"_qs << false;
    }

    void namesMatch()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        TOpenArchive archive(TZipBuilder().Add(stored, "data").Build());
        QCOMPARE(archive->ZipEntries().Exists(asked), found);
        // 4 is the length of "data"; an unknown name gives size 0 instead of an error.
        QCOMPARE(archive->ZipEntries().GetUncompressedSize(asked), found ? 4 : 0);
        QCOMPARE(archive.Read(asked).Bytes, found ? QByteArray("data") : QByteArray());
        QCOMPARE(archive->OpenFile(asked) != nullptr, found);
    }

    void readsEntries_data()
    {
        QTest::addColumn<quint16>("method");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("piece");
        const QByteArray random = RandomBytes(200000);
        const QByteArray text = QByteArray("Ravelle ").repeated(30000);
        // Method 0 is stored and 8 is Deflate. The casts keep the list's element type at the 16
        // bits the column expects.
        for (const quint16 method : {quint16(0), quint16(8)}) {
            const QByteArray kind = method == 0 ? "stored" : "deflated";
            QTest::newRow(kind + " empty") << method << QByteArray() << qint64(4096);
            QTest::newRow(kind + " one byte") << method << QByteArray("x") << qint64(1);
            QTest::newRow(kind + " random, byte by byte")
                << method << random.left(5000) << qint64(1);
            // 200000 is no multiple of 7919: 25 full pieces leave 2025 bytes, so the last read is
            // a partial one.
            QTest::newRow(kind + " random, odd pieces") << method << random << qint64(7919);
            // One request of 1048576 bytes exceeds the 240000 in the entry, so the reader has to
            // stop at the entry's end by itself.
            QTest::newRow(kind + " text, one piece") << method << text << qint64(1 << 20);
        }
    }

    void readsEntries()
    {
        QFETCH(quint16, method);
        QFETCH(QByteArray, data);
        QFETCH(qint64, piece);
        // The neighbours on both sides would show up in the result if the reader started too early
        // or ran on too far.
        TOpenArchive archive(
            TZipBuilder().Add("first", "1").Add("Ravelle", data, method).Add("last", "2").Build());
        const TRead read = archive.Read(u"Ravelle"_qs, piece);
        QVERIFY2(read.Complete, qPrintable(read.Error));
        QCOMPARE(read.Bytes, data);
        QCOMPARE(archive.Read(u"last"_qs).Bytes, QByteArray("2"));
    }

    void readsArchivesOfOtherArchivers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("count");
        // The count includes folders: one of these three entries is "docs/".
        QTest::newRow("zip, deflated, with extra fields")
            << u"made-by-zip.zip"_qs << u"Ravelle"_qs << 3;
        QTest::newRow("zip, stored") << u"stored-by-zip.zip"_qs << u"ravelle"_qs << 1;
        QTest::newRow("Python, backslash and comment")
            << u"made-by-python.zip"_qs << u"bin/Ravelle"_qs << 2;
    }

    void readsArchivesOfOtherArchivers()
    {
        QFETCH(QString, file);
        QFETCH(QString, entry);
        QFETCH(int, count);
        TZipArchive archive;
        archive.OpenArchive(QStringLiteral(RAVELLE_TEST_DATA "/zip/") + file);
        QCOMPARE(archive.ZipEntries().Count(), count);
        QCOMPARE(archive.ZipEntries().GetUncompressedSize(entry), 22500);
        const std::unique_ptr<QIODevice> stream = archive.OpenFile(entry);
        QVERIFY(stream);
        const TRead read = ReadAll(*stream);
        QVERIFY2(read.Complete, qPrintable(read.Error));
        QCOMPARE(read.Bytes, Payload());
    }

    void foldersAndMethods()
    {
        TZipArchive archive;
        archive.OpenArchive(QStringLiteral(RAVELLE_TEST_DATA "/zip/made-by-zip.zip"));
        QVERIFY(archive.ZipEntries().Item(1).IsFolder());
        QCOMPARE(archive.ZipEntries().Item(1).FileName(), u"docs/"_qs);
        // A folder is found by name like a file, slash included, but opening it throws instead of
        // returning null as for an unknown name.
        QVERIFY_THROWS_EXCEPTION(TZipError, archive.OpenFile(u"docs/"_qs));
        try {
            archive.OpenFile(u"DOCS/"_qs);
        } catch (const TZipError& error) {
            QCOMPARE(error.Message(), u"Can't get the stream for folder"_qs);
        }

        // An unsupported method doesn't stop the archive from opening; only opening that entry
        // throws.
        TZipBuilder::TEntry bzip2{.Name = "Ravelle", .Data = "data", .Method = 12};
        // Bit 0 of the flags marks an entry as encrypted, but the data here is plain. The reader
        // is expected to hand out the bytes as they are stored.
        TZipBuilder::TEntry encrypted{.Name = "secret", .Data = "plain", .Flags = 1};
        TOpenArchive other(TZipBuilder().Add(bzip2).Add(encrypted).Build());
        QCOMPARE(other->ZipEntries().Item(0).CompressionMethod(), TCompressionMethod(12));
        try {
            other->OpenFile(u"Ravelle"_qs);
            QFAIL("opened an entry of an unsupported method");
        } catch (const TZipError& error) {
            QCOMPARE(error.Message(), u"Unsupported compression method"_qs);
        }
        QCOMPARE(other.Read(u"secret"_qs).Bytes, QByteArray("plain"));
    }

    void duplicateNamesFindTheLater()
    {
        // "Ravelle" and "ravelle" fold to one name, and the later entry wins even though the first
        // matches the asked spelling exactly. The middle name stays separate because ".." isn't
        // resolved. By index, each entry keeps its own stored spelling.
        TOpenArchive archive(TZipBuilder()
                                 .Add("Ravelle", "first")
                                 .Add("bin/../RAVELLE", "odd")
                                 .Add("ravelle", "second")
                                 .Build());
        QCOMPARE(archive->ZipEntries().Count(), 3);
        QCOMPARE(archive.Read(u"Ravelle"_qs).Bytes, QByteArray("second"));
        QCOMPARE(archive->ZipEntries().Item(0).FileName(), u"Ravelle"_qs);
        QCOMPARE(archive->ZipEntries().Item(2).ZipFileName(), u"ravelle"_qs);
    }

    void findsTheEndRecordBehindLongComments_data()
    {
        QTest::addColumn<int>("commentLength");
        QTest::newRow("none") << 0;
        // The end record takes 22 bytes without its comment: 22 + 235 = 257, so its signature
        // starts one byte before the last 256 bytes of the file.
        QTest::newRow("235 bytes, past the first 256-byte window") << 235;
        QTest::newRow("1000 bytes") << 1000;
        // The comment's length is a 16-bit field, so the search must reach back 22 + 65535 bytes
        // at most.
        QTest::newRow("65535 bytes, the longest") << 65535;
    }

    void findsTheEndRecordBehindLongComments()
    {
        QFETCH(int, commentLength);
        TOpenArchive archive(
            TZipBuilder().Add("Ravelle", "data").Build(QByteArray(commentLength, 'c')));
        QCOMPARE(archive.Read(u"Ravelle"_qs).Bytes, QByteArray("data"));
    }

    void refusesBrokenArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = TZipBuilder().Add("Ravelle", "data").Build();
        // The patches below count from these two signatures: the central directory's single record
        // and the end record.
        const qsizetype central = good.indexOf("PK\x01\x02");
        const qsizetype end = good.indexOf("PK\x05\x06");
        QTest::newRow("empty file") << QByteArray();
        // An archive without entries is refused like a broken one.
        QTest::newRow("end record alone") << TZipBuilder().Build();
        // 70000 bytes are more than the 65557 in which an end record can start, so the search has
        // to give up at its limit.
        QTest::newRow("no end record") << RandomBytes(70000);
        QTest::newRow("end record beyond the longest comment")
            << TZipBuilder().Add("Ravelle", "data").Build() + QByteArray(65536, 'x');
        QTest::newRow("end record cut short") << good.left(good.size() - 1);
        QTest::newRow("wrong central signature") << Patched(good, central, "PK\x01\x03");
        // The central directory and the end record are intact here, so the refusal shows that
        // opening also checks the local headers.
        TZipBuilder::TEntry badLocal{
            .Name = "Ravelle", .Data = "data", .LocalSignature = "PK\x03\x05"};
        QTest::newRow("wrong local signature") << TZipBuilder().Add(badLocal).Build();
        // Offset 16 of the end record holds the central directory's position, here little-endian
        // 65535. QByteArrayLiteral keeps the zero bytes, where conversion from a plain string
        // would stop at the first one.
        QTest::newRow("central directory past the end")
            << Patched(good, end + 16, QByteArrayLiteral("\xff\xff\x00\x00"));
        // The count at offset 10 now says 2 while the directory holds one record, so the reader
        // meets the end record where a second entry should be.
        QTest::newRow("more entries than the directory holds")
            << Patched(good, end + 10, QByteArrayLiteral("\x02\x00"));
        // Offset 42 of a central record is the position of the local header, here 65536.
        QTest::newRow("local header past the end")
            << Patched(good, central + 42, QByteArrayLiteral("\x00\x00\x01\x00"));
        // The local header claims 2147483647 bytes of data where four follow.
        TZipBuilder::TEntry hugeData{
            .Name = "Ravelle", .Data = "data", .LocalCompressedSize = 0x7fffffff};
        QTest::newRow("data past the end") << TZipBuilder().Add(hugeData).Build();
        // Offset 28 is the length of the name, here 65535, which would run far beyond the archive.
        QTest::newRow("name past the end") << Patched(good, central + 28, "\xff\xff");
    }

    void refusesBrokenArchives()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(OpenError(bytes), u"Can't open zip archive"_qs);
    }

    void missingFile()
    {
        TZipArchive archive;
        const QString name = u"/nonexistent/Ravelle.zip"_qs;
        try {
            archive.OpenArchive(name);
            QFAIL("opened a missing file");
        } catch (const TZipError& error) {
            // A file that can't be opened gets its own message with the path, distinct from the
            // one for a broken archive.
            QCOMPARE(error.Message(), u"Cannot open file "_qs + name);
        }
    }

    // A damaged entry never reads through to its end, and never yields more than its size.
    void damagedEntriesFail_data()
    {
        QTest::addColumn<TZipBuilder::TEntry>("entry");
        // An empty text means that some error is required but its wording isn't fixed.
        QTest::addColumn<QString>("error");
        const QByteArray data = QByteArray("Ravelle ").repeated(1000);
        // The low three bits of FF mark a final block of type 3, which Deflate reserves, so
        // decoding fails at the first byte.
        QTest::newRow("corrupt Deflate data")
            << TZipBuilder::TEntry{.Name = "e",
                                   .Data = data,
                                   .Method = 8,
                                   .RawData = QByteArray("\xff\xff\xff\xff", 4)}
            << QString();
        QByteArray cut = TZipBuilder::RawDeflate(data);
        cut.chop(10);
        QTest::newRow("Deflate data cut short")
            << TZipBuilder::TEntry{.Name = "e", .Data = data, .Method = 8, .RawData = cut}
            << u"The entry's data ends before its size"_qs;
        // The bytes and the size are right; only the checksum is wrong, so it must be compared
        // before the end is reported.
        QTest::newRow("wrong CRC-32, stored")
            << TZipBuilder::TEntry{.Name = "e", .Data = data, .Crc32 = 1} << u"CRC-32 mismatch"_qs;
        QTest::newRow("wrong CRC-32, deflated")
            << TZipBuilder::TEntry{.Name = "e", .Data = data, .Method = 8, .Crc32 = 1}
            << u"CRC-32 mismatch"_qs;
        // Ten million zeros are declared as 100 bytes. Reading must fail at the declared size and
        // not inflate the rest.
        QTest::newRow("Deflate bomb") << TZipBuilder::TEntry{.Name = "e",
                                                             .Data = QByteArray(10'000'000, '\0'),
                                                             .Method = 8,
                                                             .UncompressedSize = 100}
                                      << u"The entry's data is longer than its size"_qs;
        // The entry declares 9000 bytes and has 8000.
        QTest::newRow("stored data shorter than its size")
            << TZipBuilder::TEntry{.Name = "e", .Data = data, .UncompressedSize = 9000}
            << u"The entry's data ends before its size"_qs;
        // Flag 8 says that the sizes follow the data, and the local header gives 0. The reader
        // goes by that 0, finds no data for the 8000 bytes expected, and fails.
        QTest::newRow("data descriptor: no size in the local header")
            << TZipBuilder::TEntry{.Name = "e", .Data = data, .Flags = 8, .LocalCompressedSize = 0}
            << u"The entry's data ends before its size"_qs;
    }

    void damagedEntriesFail()
    {
        QFETCH(TZipBuilder::TEntry, entry);
        QFETCH(QString, error);
        // Opening has to succeed here, as such damage is found only while reading.
        TOpenArchive archive(TZipBuilder().Add(entry).Build());
        // The piece is larger than any size declared in the table, so the request itself doesn't
        // limit the output.
        const TRead read = archive.Read(u"e"_qs, 1 << 20);
        QVERIFY(!read.Complete);
        QVERIFY(!read.Error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(read.Error, error);
        QVERIFY(read.Bytes.size() <= archive->ZipEntries().GetUncompressedSize(u"e"_qs));
    }

    // Entries that share their data (a way to multiply an archive's output) each read it once.
    void overlappingEntries()
    {
        // Both texts have six bytes, so the sizes in b's record still fit when it is pointed at
        // a's data.
        QByteArray bytes = TZipBuilder().Add("a", "shared").Add("b", "other!").Build();
        const qsizetype second = bytes.indexOf("PK\x01\x02", bytes.indexOf("PK\x01\x02") + 1);
        // Position 0 is the local header of a, the first entry. That header still carries a's
        // name, so finding b depends on the name in the central directory.
        bytes = Patched(bytes, second + 42, QByteArray(4, '\0'));
        // The record of b holds the checksum of "other!", which wouldn't match the shared bytes,
        // so it is replaced as well, at offset 16 and in little-endian order.
        const quint32 crc = TZipBuilder::Crc32("shared");
        char crcBytes[4];
        qToLittleEndian(crc, crcBytes);
        bytes = Patched(bytes, second + 16, QByteArray(crcBytes, 4));
        TOpenArchive archive(bytes);
        QCOMPARE(archive.Read(u"a"_qs).Bytes, QByteArray("shared"));
        QCOMPARE(archive.Read(u"b"_qs).Bytes, QByteArray("shared"));
    }
};

QTEST_GUILESS_MAIN(TestZipArchive)
#include "TestZipArchive.moc"

/*
 * Checks how a version file is parsed, whether an offered version counts as newer than the running
 * one, and whether an archive file matches its signature. The first two are table-driven: Qt Test
 * calls the slot ending in _data first, then the slot of the same name once per row. The signature
 * test has no table; it makes its own keys and file, starts from a valid combination and then
 * alters one input at a time. The parser keeps blanks in a version and the comparison refuses
 * them, so those two tables depend on each other.
 */
#include "update/ArchiveSignature.h"
#include "update/VersionFile.h"
#include "update/VersionNumber.h"

#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void readsTheVersionFile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("signature");
        QTest::newRow("plain") << QByteArray(
            "version=3.0.1.0\ndescription=Faster loading\nsignature=c2ln\n")
                               << u"3.0.1.0"_qs << u"Faster loading"_qs << u"c2ln"_qs;
        // The CR must go along with the LF, or the version would end in a control character.
        QTest::newRow("capital names, CR LF")
            << QByteArray("Version=3.0.1.0\r\nDESCRIPTION=New\r\n") << u"3.0.1.0"_qs << u"New"_qs
            << QString();
        // An empty first value still counts as the occurrence: "description=" wins over
        // "description=late", so emptiness can't serve as the sign that a field is unset.
        QTest::newRow("first occurrence counts")
            << QByteArray("version=3.0.1.0\nversion=9.9\ndescription=\ndescription=late\n")
            << u"3.0.1.0"_qs << QString() << QString();
        // A line is split at its first = only, so the second one stays in the value.
        QTest::newRow("values untrimmed") << QByteArray("version= 3.0.1.0 \ndescription=  a = b\n")
                                          << u" 3.0.1.0 "_qs << u"  a = b"_qs << QString();
        QTest::newRow("blank before = makes another name")
            << QByteArray("version =3.0.1.0\n  version=4\n") << QString() << QString() << QString();
        // "versions" must not match as a prefix, and the last line counts although no line break
        // ends it.
        QTest::newRow("other lines ignored")
            << QByteArray("[update]\n# version=1\nversions=2\nversion=3.0.1.0") << u"3.0.1.0"_qs
            << QString() << QString();
        QTest::newRow("empty body") << QByteArray() << QString() << QString() << QString();
        // The single byte E9 is é in Windows-1252 but is malformed as UTF-8.
        QTest::newRow("Windows-1252 description")
            << QByteArray("description=Caf\xe9\n") << QString() << u"Caf\u00e9"_qs << QString();
    }

    void readsTheVersionFile()
    {
        QFETCH(QByteArray, body);
        const TVersionFile file = TVersionFile::Parse(body);
        QTEST(file.Version, "version");
        QTEST(file.Description, "description");
        QTEST(file.Signature, "signature");
    }

    void comparesVersions_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << u"3.0.0.2"_qs << u"3.0.0.2"_qs << false;
        QTest::newRow("later last part") << u"3.0.1.0"_qs << u"3.0.0.2"_qs << true;
        // Parts compare as numbers; as text, "10" would sort before "9".
        QTest::newRow("10 after 9") << u"3.0.0.10"_qs << u"3.0.0.9"_qs << true;
        QTest::newRow("9 before 10") << u"3.0.0.9"_qs << u"3.0.0.10"_qs << false;
        QTest::newRow("older") << u"2.9.9.9"_qs << u"3.0.0.0"_qs << false;
        QTest::newRow("running with origin tag")
            << u"3.0.0.2"_qs << u"3.0.0.2-magazine"_qs << false;
        QTest::newRow("offered with origin tag") << u"3.0.0.2-x"_qs << u"3.0.0.2"_qs << false;
        // The tag after the hyphen doesn't make the running version unreadable, otherwise the
        // result would be false.
        QTest::newRow("later with origin tag running")
            << u"3.0.0.3"_qs << u"3.0.0.2-magazine"_qs << true;
        QTest::newRow("missing parts count as 0") << u"3.0.1"_qs << u"3.0.0.2"_qs << true;
        QTest::newRow("a zero part more is the same") << u"3.0.0.2.0"_qs << u"3.0.0.2"_qs << false;
        // Read as decimal, 010 is 10 and beats 9; read as octal it would be 8 and lose.
        QTest::newRow("leading zeros") << u"3.0.0.010"_qs << u"3.0.0.9"_qs << true;
        // The last parts differ by one and exceed 64 bits, so neither an integer conversion nor a
        // rounded double could tell them apart.
        QTest::newRow("beyond 64 bits")
            << u"3.0.0.99999999999999999999999"_qs << u"3.0.0.99999999999999999999998"_qs << true;
        QTest::newRow("empty") << QString() << u"3.0.0.2"_qs << false;
        QTest::newRow("blank after =") << u" 3.0.1.0"_qs << u"3.0.0.2"_qs << false;
        QTest::newRow("trailing blank") << u"3.0.1.0 "_qs << u"3.0.0.2"_qs << false;
        QTest::newRow("letters") << u"3.0.x.0"_qs << u"3.0.0.2"_qs << false;
        // Were the empty part taken as 0, 3.0.1 would be newer, so this row tells refusal from a
        // default.
        QTest::newRow("empty part") << u"3..1"_qs << u"3.0.0.2"_qs << false;
        QTest::newRow("unreadable running version") << u"3.0.1.0"_qs << u"dev"_qs << false;
    }

    void comparesVersions()
    {
        QFETCH(QString, offered);
        QFETCH(QString, running);
        QTEST(IsNewerVersion(offered, running), "newer");
    }

    void verifiesSignatures()
    {
        // libsodium must be initialised before its other functions are used; it returns 1 if that
        // was already done, hence >= 0.
        QVERIFY(sodium_init() >= 0);
        unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
        unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(publicKey, secretKey);
        // The size is passed because a key may contain zero bytes.
        const QByteArray key(reinterpret_cast<const char*>(publicKey), sizeof publicKey);
        unsigned char otherPublicKey[crypto_sign_PUBLICKEYBYTES];
        unsigned char otherSecretKey[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(otherPublicKey, otherSecretKey);

        QTemporaryDir folder;
        const QString archive = folder.filePath(u"Ravelle.zip"_qs);
        const QByteArray bytes("PK\x05\x06 an archive's bytes");
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Signs a message and returns the signature as Base64: 64 bytes become 88 characters. The
        // length pointer may be null because a detached signature has a fixed size.
        const auto sign = [&bytes](const unsigned char* secret, const QByteArray& message) {
            QByteArray signature(crypto_sign_BYTES, '\0');
            crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                                 reinterpret_cast<const unsigned char*>(message.constData()),
                                 quint64(message.size()), secret);
            return QString::fromLatin1(signature.toBase64());
        };
        const QString good = sign(secretKey, bytes);

        QVERIFY(VerifyArchiveSignature(archive, good, key));
        QVERIFY(!VerifyArchiveSignature(archive, good, QByteArray()));
        QVERIFY(!VerifyArchiveSignature(archive, QString(), key));
        QVERIFY(!VerifyArchiveSignature(archive, sign(otherSecretKey, bytes), key));
        QVERIFY(!VerifyArchiveSignature(archive, sign(secretKey, bytes + "!"), key));
        // A lenient Base64 decoder would skip the blank and get the same 64 bytes; the text has to
        // match strictly.
        QVERIFY(!VerifyArchiveSignature(archive, good + u' ', key));
        // Twenty characters decode to 15 bytes, too few for a signature.
        QVERIFY(!VerifyArchiveSignature(archive, good.left(20), key));
        QVERIFY(!VerifyArchiveSignature(folder.filePath(u"missing.zip"_qs), good, key));

        // Path, signature and key stay as in the call that succeeded; one more byte in the file
        // must be enough to fail.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write("x");
        file.close();
        QVERIFY(!VerifyArchiveSignature(archive, good, key));
    }
};

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "TestVersionCheck.moc"

/*
 * Drives TSelfUpdater against a local HTTP server: it reads a version file, shows a dialog
 * procedure if a newer version is named, and the dialog's proceed step has the signed archive
 * downloaded, checked, unpacked and its program started. TDialog and TStart take the place of the
 * window and of the start with more rights, and record what they were given. Offer sets up the two
 * served files and Check makes one run. The result code, the two records and what is left in the
 * temporary folder show how far a run got. Further tests call the static helpers directly.
 */
#include "update/SelfUpdater.h"

#include "support/LocalHttpServer.h"
#include "support/ZipBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include <algorithm>

Q_DECLARE_METATYPE(TLocalHttpServer::TResponse)

namespace {

// One repeat is 33 bytes, so the program has 16,500. Comparing it whole after unpacking reveals a
// cut or an altered byte anywhere.
const QByteArray Program = QByteArray("#!/bin/sh\necho 'Ravelle 3.0.1.0'\n").repeated(500);
// Handed on as the target in the setup arguments. Nothing is written there, since TStart records
// the start instead of running it.
const QString Installed = u"/opt/ravelle/Ravelle"_qs;

// What the update dialog saw and did, standing in for the window: "Update Now" runs the
// proceed step at once, "Later" closes without it.
struct TDialog
{
    bool PressUpdate = true;
    // The cancel check answers true from this call on (0: never).
    int CancelAtCall = 0;

    // The records below start empty and are not reset by Proc, so each run that counts calls needs
    // a dialog of its own.
    int Shown = 0;
    QString Version;
    QString Description;
    QString Link;
    bool InstallsInPlace = false;
    QList<qint32> Progress;
    int CancelChecks = 0;
    int Failures = 0;

    // The returned function writes into this object through its pointer, so the dialog must stay
    // in place and outlive the updater that holds the function. The same goes for TStart.
    TShowUpdateProc Proc()
    {
        return [this](const QString& version, const QString& description,
                      const TUpdateProceedProc& proceed, const QString& label, const QString& url,
                      bool installsInPlace) -> quint16 {
            ++Shown;
            Version = version;
            Description = description;
            // Label and address are expected to be the same text. If they differ the link stays
            // empty, and a comparison with the address fails.
            Link = label == url ? url : QString();
            InstallsInPlace = installsInPlace;
            if (!PressUpdate)
                return mrCancel;
            // Hands over the progress, cancel and failure callbacks and returns when the update
            // has ended one way or the other. The cancel counter is raised before it is compared,
            // so the first check is number 1 and a CancelAtCall of 0 matches none.
            const bool started =
                proceed([this](qint32 position) { Progress << position; },
                        [this] { return ++CancelChecks == CancelAtCall; }, [this] { ++Failures; });
            return started ? mrOk : mrAbort;
        };
    }
};

// The start of the new program with administrator rights, as it was asked for.
struct TStart
{
    bool Succeeds = true;
    int Calls = 0;
    QString Program;
    QStringList Arguments;
    QByteArray Bytes;
    QFile::Permissions Permissions;

    TStartSetupProc Proc()
    {
        // The file is read during the call because the updater removes its folder after a failed
        // start; later there might be nothing to look at. A file that cannot be opened leaves
        // Bytes empty, which then differs from Program.
        return [this](const QString& program, const QStringList& arguments) {
            ++Calls;
            Program = program;
            Arguments = arguments;
            QFile file(program);
            if (file.open(QIODevice::ReadOnly))
                Bytes = file.readAll();
            Permissions = file.permissions();
            return Succeeds;
        };
    }
};

// A fresh libsodium signing key pair for each object, so two objects give a right and a wrong
// signer.
class TKeyPair
{
public:
    TKeyPair() { crypto_sign_keypair(FPublic, FSecret); }

    QByteArray PublicKey() const
    {
        // The length is passed because the raw key may contain zero bytes, at which a plain C
        // string would end.
        return QByteArray(reinterpret_cast<const char*>(FPublic), sizeof FPublic);
    }

    // Signs the message as a whole and returns the detached signature in Base64, as the version
    // file carries it: 64 bytes become 88 characters. The length pointer may be null, as the
    // length is fixed at crypto_sign_BYTES.
    QByteArray Sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             quint64(message.size()), FSecret);
        return signature.toBase64();
    }

private:
    unsigned char FPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char FSecret[crypto_sign_SECRETKEYBYTES];
};

// The program is the second entry, so the updater has to find it by name and cannot just take the
// first. Method 8 is deflate in the ZIP format.
QByteArray ProgramArchive()
{
    return TZipBuilder().Add("readme.txt", "Ravelle").Add("Ravelle", Program, 8).Build();
}

} // namespace

class TestSelfUpdater : public QObject
{
    Q_OBJECT

private:
    // Stands in for the system's temporary folder once initTestCase has run, so that leftovers of
    // an update can be seen.
    QTemporaryDir FTemp;
    TKeyPair FKey;
    TLocalHttpServer FServer;
    // What the last check said about the version file.
    QString FLastError;

    // Makes one complete run with a new updater. A null public key stands for the key of this
    // test; an empty one that is not null is passed on as it is and plays a build without a key.
    // The distinction rests on isNull, so isEmpty would not do here.
    quint16 Check(TDialog& dialog, TStart& start, const QString& running = u"3.0.0.2"_qs,
                  const QByteArray& publicKey = QByteArray(), const TUpdateLimits& limits = {})
    {
        TSelfUpdater updater(dialog.Proc(), start.Proc(),
                             publicKey.isNull() ? FKey.PublicKey() : publicKey, limits);
        // The running version goes into the query of both addresses, while Serve is given the bare
        // paths. The quoted setup line is expected to reach the start as two arguments, "setup"
        // and the installed path.
        const quint16 result =
            updater.DoUpdate(running, FServer.Url(u"/ravelle.inf?version="_qs + running),
                             FServer.Url(u"/ravelle.zip?version="_qs + running),
                             u"\"setup\" \"%1\""_qs.arg(Installed), u"Ravelle.zip"_qs,
                             u"https://www.tamberlin.example/ravelle/download"_qs);
        // The updater ends with this method, so its error text is kept here for the test to
        // compare.
        FLastError = updater.LastError();
        return result;
    }

    // The signature line comes last, so it works with or without a line end of its own. An empty
    // one leaves the version file without a signature.
    void Offer(const QByteArray& archive, const QByteArray& signatureLine)
    {
        FServer.Serve("/ravelle.inf",
                      {.Body = "version=3.0.1.0\ndescription=Faster loading\n" + signatureLine});
        FServer.Serve("/ravelle.zip", {.Body = archive});
    }

    // Nothing of a failed or stopped update stays behind.
    QStringList LeftInTemp() const
    {
        // Without NoDotAndDotDot the list would hold "." and ".." even for an empty folder. A test
        // whose update was started must clear its folder itself, or the later tests that expect an
        // empty list fail.
        return QDir(FTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        // sodium_init returns 0 on success, 1 if it has run before and -1 on failure, so 0 and 1
        // are both accepted.
        QVERIFY(sodium_init() >= 0);
        QVERIFY(FTemp.isValid());
        // Must be set before the first update runs: from here on Qt places new temporary folders
        // below FTemp, where LeftInTemp looks.
        qputenv("TMPDIR", QFile::encodeName(FTemp.path()));
    }

    void notNewer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("running");
        QTest::newRow("same version") << QByteArray("version=3.0.0.2\n") << u"3.0.0.2"_qs;
        QTest::newRow("running with origin tag")
            << QByteArray("version=3.0.0.2\n") << u"3.0.0.2-magazine"_qs;
        QTest::newRow("blank after =") << QByteArray("version= 3.0.1.0\n") << u"3.0.0.2"_qs;
        QTest::newRow("no version line") << QByteArray("description=New\n") << u"3.0.0.2"_qs;
        QTest::newRow("older") << QByteArray("version=3.0.0.1\nversion=3.0.1.0\n") << u"3.0.0.2"_qs;
    }

    void notNewer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, running);
        FServer.Serve("/ravelle.inf", {.Body = body});
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start, running), quint16(TSelfUpdater::UpToDate));
        QCOMPARE(dialog.Shown, 0);
        QVERIFY(FServer.Requests().last().Target.startsWith("/ravelle.inf?version="));
    }

    void newerOffered_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("offered");
        QTest::newRow("later version")
            << QByteArray("version=3.0.1.0\ndescription=Faster loading\n") << u"3.0.0.2"_qs
            << u"3.0.1.0"_qs;
        QTest::newRow("capital Version")
            << QByteArray("Version=3.0.1.0\ndescription=Faster loading\n") << u"3.0.0.2"_qs
            << u"3.0.1.0"_qs;
        // The parts are compared as numbers: as text, "10" would sort before "9". The row also has
        // CRLF line ends and the version after the description.
        QTest::newRow("3.0.0.10 over 3.0.0.9")
            << QByteArray("description=Faster loading\r\nversion=3.0.0.10\r\n") << u"3.0.0.9"_qs
            << u"3.0.0.10"_qs;
    }

    // "Later" closes the dialog: no message, nothing downloaded.
    void newerOffered()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, running);
        FServer.Serve("/ravelle.inf", {.Body = body});
        TDialog dialog;
        dialog.PressUpdate = false;
        TStart start;
        const qsizetype requests = FServer.Requests().size();
        QCOMPARE(Check(dialog, start, running), quint16(TSelfUpdater::NotChecked));
        QCOMPARE(dialog.Shown, 1);
        QTEST(dialog.Version, "offered");
        QCOMPARE(dialog.Description, u"Faster loading"_qs);
        QCOMPARE(dialog.Link, u"https://www.tamberlin.example/ravelle/download"_qs);
        QVERIFY(dialog.InstallsInPlace);
        // One more request than before: the version file was fetched and the archive was not.
        QCOMPARE(FServer.Requests().size(), requests + 1);
    }

    // The whole way through: version file, dialog, download, signature, unpacking and start, with
    // the start seeing exactly the bytes that were packed.
    void installsASignedUpdate()
    {
        const QByteArray archive = ProgramArchive();
        Offer(archive, "signature=" + FKey.Sign(archive) + "\n");
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Started));
        QCOMPARE(start.Calls, 1);
        QVERIFY(start.Program.startsWith(FTemp.path() + u"/ravelle-update-"_qs));
        QVERIFY(start.Program.endsWith(u"/Ravelle"_qs));
        QCOMPARE(start.Arguments, (QStringList{u"setup"_qs, Installed}));
        QCOMPARE(start.Bytes, Program);
        QVERIFY(start.Permissions.testFlag(QFile::ExeOwner));
        QVERIFY(!start.Permissions.testFlag(QFile::WriteOther));
        // The folder around the program must be closed to other accounts: no reading or writing by
        // others, no writing by the group. Someone able to write there could swap the program
        // before it is started with administrator rights. The mask picks out these three bits, and
        // none may be set.
        QCOMPARE(QFileInfo(QFileInfo(start.Program).path()).permissions()
                     & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup),
                 QFile::Permissions());
        QCOMPARE(dialog.Failures, 0);
        QVERIFY(!dialog.Progress.isEmpty());
        QCOMPARE(dialog.Progress.last(), 100);
        // Progress may repeat a value but must not fall back, and it ends at 100.
        QVERIFY(std::is_sorted(dialog.Progress.begin(), dialog.Progress.end()));
        QCOMPARE(FServer.Requests().last().Target, QByteArray("/ravelle.zip?version=3.0.0.2"));
        // After a successful start the updater leaves the folder alone, since the new program runs
        // from it. The test removes it to keep FTemp empty for the others.
        QDir(QFileInfo(start.Program).path()).removeRecursively();
    }

    // Nothing that the maker did not sign is ever started.
    void refusesUnsignedUpdates_data()
    {
        QTest::addColumn<QByteArray>("signatureLine");
        QTest::addColumn<QByteArray>("publicKey");
        const QByteArray archive = ProgramArchive();
        TKeyPair other;
        QTest::newRow("no signature line") << QByteArray() << QByteArray();
        QTest::newRow("empty signature") << QByteArray("signature=\n") << QByteArray();
        QTest::newRow("signed with another key")
            << "signature=" + other.Sign(archive) << QByteArray();
        // The right key, but the signature covers one byte more than the archive that is served,
        // so it must not match.
        QTest::newRow("signature of other bytes")
            << "signature=" + FKey.Sign(archive + "x") << QByteArray();
        QTest::newRow("not base64") << QByteArray("signature=!!!!") << QByteArray();
        // QByteArray("") is empty but not null, so Check hands it to the updater instead of
        // replacing it with the test's key. The signature itself is a good one here.
        QTest::newRow("no key in the build") << "signature=" + FKey.Sign(archive) << QByteArray("");
    }

    void refusesUnsignedUpdates()
    {
        QFETCH(QByteArray, signatureLine);
        QFETCH(QByteArray, publicKey);
        // The archive is built a second time. The signatures made in the data function fit it as
        // long as the builder gives the same bytes for the same entries.
        Offer(ProgramArchive(), signatureLine);
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start, u"3.0.0.2"_qs, publicKey), quint16(TSelfUpdater::Failed));
        QCOMPARE(start.Calls, 0);
        // The failure callback runs once, not once for every step that is given up.
        QCOMPARE(dialog.Failures, 1);
        QCOMPARE(LeftInTemp(), QStringList());
    }

    // Signed, but no program comes out of it whole.
    void refusesDamagedArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        // The entry's checksum is set to 1 by hand, so the data unpacks but does not agree with
        // it.
        TZipBuilder::TEntry badCrc{.Name = "Ravelle", .Data = Program, .Method = 8, .Crc32 = 1};
        QTest::newRow("wrong CRC-32") << TZipBuilder().Add(badCrc).Build();
        // "Ravelle.exe" does not count as the program: the name has to match up to its end.
        QTest::newRow("no program entry") << TZipBuilder().Add("Ravelle.exe", Program).Build();
        QTest::newRow("not an archive") << QByteArray("<html>maintenance</html>");
        QTest::newRow("empty") << QByteArray();
    }

    void refusesDamagedArchives()
    {
        QFETCH(QByteArray, archive);
        // The damaged bytes are signed properly, even the empty archive. The signature is
        // therefore no reason to refuse them, and the refusal has to come from the unpacking.
        Offer(archive, "signature=" + FKey.Sign(archive));
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Failed));
        QCOMPARE(start.Calls, 0);
        QCOMPARE(LeftInTemp(), QStringList());
    }

    void failedStart()
    {
        const QByteArray archive = ProgramArchive();
        Offer(archive, "signature=" + FKey.Sign(archive));
        TDialog dialog;
        TStart start;
        // The update passes all checks and the start is asked for once, but it reports failure.
        // The run then counts as failed and the unpacked program is removed again.
        start.Succeeds = false;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Failed));
        QCOMPARE(start.Calls, 1);
        QCOMPARE(dialog.Failures, 1);
        QCOMPARE(LeftInTemp(), QStringList());
    }

    void withoutContentLength()
    {
        const QByteArray archive = ProgramArchive();
        FServer.Serve("/ravelle.inf", {.Body = "version=3.0.1.0\nsignature=" + FKey.Sign(archive)});
        FServer.Serve("/ravelle.zip", {.Body = archive, .AnnounceLength = false});
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Started));
        QCOMPARE(start.Bytes, Program);
        QVERIFY(!dialog.Progress.isEmpty());
        // Without an announced length there is no share to work out, so every progress value is
        // 100, as in the "no length" row of percent.
        QCOMPARE(dialog.Progress, QList<qint32>(dialog.Progress.size(), 100));
        QDir(QFileInfo(start.Program).path()).removeRecursively();
    }

    void cancelDuringDownload()
    {
        const QByteArray archive = TZipBuilder().Add("Ravelle", QByteArray(4'000'000, 'x')).Build();
        Offer(archive, "signature=" + FKey.Sign(archive));
        TDialog dialog;
        // The first cancel check answers true. The count of 1 afterwards shows that the updater
        // stops asking, and the cancelled download ends like a failed one, with one call of the
        // failure callback.
        dialog.CancelAtCall = 1;
        TStart start;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Failed));
        QCOMPARE(dialog.CancelChecks, 1);
        QCOMPARE(start.Calls, 0);
        QCOMPARE(dialog.Failures, 1);
        QCOMPARE(LeftInTemp(), QStringList());
    }

    void downloadRefused()
    {
        FServer.Serve("/ravelle.inf", {.Body = "version=3.0.1.0\n"});
        // The body of an error answer must not be treated as an archive.
        FServer.Serve("/ravelle.zip", {.Status = 404, .Body = "gone"});
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Failed));
        QCOMPARE(start.Calls, 0);
        QCOMPARE(LeftInTemp(), QStringList());
    }

    // No answer to the check: nothing shown, no message.
    void versionFileUnavailable_data()
    {
        QTest::addColumn<TLocalHttpServer::TResponse>("response");
        QTest::newRow("connection closed")
            << TLocalHttpServer::TResponse{.Mode = TLocalHttpServer::TResponse::CloseAtOnce};
        // The body names a version far above the running one. If the updater read it in spite of
        // the status, the dialog would be shown.
        QTest::newRow("server error")
            << TLocalHttpServer::TResponse{.Status = 500, .Body = "version=9.0"};
        QTest::newRow("not found")
            << TLocalHttpServer::TResponse{.Status = 404, .Body = "version=9.0"};
    }

    void versionFileUnavailable()
    {
        QFETCH(TLocalHttpServer::TResponse, response);
        FServer.Serve("/ravelle.inf", response);
        TDialog dialog;
        TStart start;
        QCOMPARE(Check(dialog, start), quint16(TSelfUpdater::Unreachable));
        QCOMPARE(dialog.Shown, 0);
    }

    // Servers that answer without end, too much or too slowly: each check ends (the limits
    // are made small here), and nothing of the download stays behind.
    void hostileServers_data()
    {
        using TResponse = TLocalHttpServer::TResponse;
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<TResponse>("response");
        QTest::addColumn<quint16>("result");
        QTest::addColumn<QString>("error");
        // 16 bytes of version line plus 71,680 of filling make 71,696, above the 65,536 of 64 KB.
        // The line at the front is valid and newer, so it is the size alone that rules the answer
        // out.
        const QByteArray large = "version=3.0.1.0\n" + QByteArray(70 * 1024, '#');
        const QString tooLarge = u"the answer is larger than expected"_qs;
        const QString tooLong = u"the server took too long to answer"_qs;
        // Test data must have exactly the column's type, so the enumerators are first turned into
        // quint16.
        const quint16 unreachable = TSelfUpdater::Unreachable;
        const quint16 failed = TSelfUpdater::Failed;
        QTest::newRow("version file over 64 KB")
            << QByteArray("/ravelle.inf") << TResponse{.Body = large} << unreachable << tooLarge;
        // With no length announced the size cannot be known beforehand; the bytes have to be
        // counted as they arrive.
        QTest::newRow("version file over 64 KB, no length")
            << QByteArray("/ravelle.inf") << TResponse{.Body = large, .AnnounceLength = false}
            << unreachable << tooLarge;
        QTest::newRow("endless version file")
            << QByteArray("/ravelle.inf")
            << TResponse{.Body = "version=3.0.1.0\n", .Mode = TResponse::Endless} << unreachable
            << tooLarge;
        // Something keeps arriving, so a limit on silence alone would not end this. The deadline
        // for the whole answer has to.
        QTest::newRow("trickling version file")
            << QByteArray("/ravelle.inf")
            << TResponse{.Body = "version=3.0.1.0\n", .Mode = TResponse::Trickle} << unreachable
            << tooLong;
        // The error text stays empty for the archive rows, because LastError tells about the
        // version file and that one was read without trouble.
        QTest::newRow("endless archive")
            << QByteArray("/ravelle.zip") << TResponse{.Body = "PK", .Mode = TResponse::Endless}
            << failed << QString();
        // 2 << 20 is 2,097,152 bytes, twice the limit of 1 << 20 that the test sets.
        QTest::newRow("archive announced larger than allowed")
            << QByteArray("/ravelle.zip") << TResponse{.Body = QByteArray(2 << 20, 'x')} << failed
            << QString();
        QTest::newRow("trickling archive")
            << QByteArray("/ravelle.zip") << TResponse{.Body = "PK", .Mode = TResponse::Trickle}
            << failed << QString();
    }

    void hostileServers()
    {
        QFETCH(QByteArray, path);
        QFETCH(TLocalHttpServer::TResponse, response);
        const QByteArray archive = ProgramArchive();
        Offer(archive, "signature=" + FKey.Sign(archive));
        // Has to come after Offer, which serves both paths: this replaces one of the two good
        // answers. The other way round, Offer would overwrite the answer under test.
        FServer.Serve(path, response);
        TDialog dialog;
        TStart start;
        const TUpdateLimits limits{
            .VersionDeadlineMs = 300, .DownloadDeadlineMs = 300, .MaxArchiveSize = 1 << 20};
        QTEST(Check(dialog, start, u"3.0.0.2"_qs, QByteArray(), limits), "result");
        QTEST(FLastError, "error");
        QCOMPARE(start.Calls, 0);
        QCOMPARE(LeftInTemp(), QStringList());
    }

    void nothingListening()
    {
        // Port 0 lets the system choose a free port. Once the server is closed nothing listens
        // there, and a connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        TDialog dialog;
        TStart start;
        // Built here and not through Check, which takes its addresses from the running server.
        TSelfUpdater updater(dialog.Proc(), start.Proc(), FKey.PublicKey());
        const QString url = u"http://127.0.0.1:%1/ravelle.inf"_qs.arg(port);
        QCOMPARE(updater.DoUpdate(u"3.0.0.2"_qs, url, url, QString(), u"Ravelle.zip"_qs, QString()),
                 quint16(TSelfUpdater::Unreachable));
        QVERIFY2(updater.LastError().contains(u"refused"_qs, Qt::CaseInsensitive),
                 qPrintable(updater.LastError()));
    }

    // Halves round to the even neighbour: 1 of 200 is 0.5 and gives 0, 3 of 200 is 1.5 and gives
    // 2, 5 of 200 is 2.5 and gives 2 again.
    void percent_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint32>("percent");
        QTest::newRow("start") << qint64(0) << qint64(200) << 0;
        QTest::newRow("0.5 to even 0") << qint64(1) << qint64(200) << 0;
        QTest::newRow("1.5 to even 2") << qint64(3) << qint64(200) << 2;
        QTest::newRow("2.5 to even 2") << qint64(5) << qint64(200) << 2;
        QTest::newRow("99.5 to even 100") << qint64(199) << qint64(200) << 100;
        QTest::newRow("a third") << qint64(1) << qint64(3) << 33;
        QTest::newRow("two thirds") << qint64(2) << qint64(3) << 67;
        QTest::newRow("all") << qint64(200) << qint64(200) << 100;
        // 300 of 200 would be 150, so the result is capped at 100.
        QTest::newRow("more than announced") << qint64(300) << qint64(200) << 100;
        // A total of -1 means the length is unknown. This and a total of 0, which cannot be
        // divided by, both give 100.
        QTest::newRow("no length") << qint64(5) << qint64(-1) << 100;
        QTest::newRow("length 0") << qint64(0) << qint64(0) << 100;
        // Both sizes are beyond the signed 32-bit range, so the arithmetic has to be done in 64
        // bits.
        QTest::newRow("large file") << qint64(3'000'000'000) << qint64(4'000'000'000) << 75;
    }

    void percent()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QTEST(TSelfUpdater::DownloadPercent(received, total), "percent");
    }

    void extractSetup_data()
    {
        QTest::addColumn<QByteArray>("storedName");
        QTest::addColumn<quint16>("method");
        QTest::newRow("stored") << QByteArray("Ravelle") << quint16(0);
        QTest::newRow("deflated") << QByteArray("Ravelle") << quint16(8);
        // The stored name is matched without regard to case, yet the file on disk is still called
        // "Ravelle". The same holds for a name with a leading backslash.
        QTest::newRow("other letter case") << QByteArray("RAVELLE") << quint16(8);
        QTest::newRow("leading backslash") << QByteArray("\\Ravelle") << quint16(8);
    }

    void extractSetup()
    {
        QFETCH(QByteArray, storedName);
        QFETCH(quint16, method);
        QTemporaryDir folder;
        const QString archive = folder.filePath(u"Ravelle.zip"_qs);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TZipBuilder().Add(storedName, Program, method).Build());
        // Closing writes out what is still buffered, as ExtractSetup opens the archive again by
        // its name.
        file.close();
        QFile old(folder.filePath(u"Ravelle"_qs));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is longer than the new program, 100,000 bytes against 16,500. Writing over
        // it without cutting it first would leave a tail of "o" behind the program.
        old.write(QByteArray(100'000, 'o'));
        old.close();

        const QString program = TSelfUpdater::ExtractSetup(archive);
        QCOMPARE(program, folder.filePath(u"Ravelle"_qs));
        QFile extracted(program);
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), Program);
        // The old file was created without the right to execute, so this has to be set by the
        // extraction.
        QVERIFY(extracted.permissions().testFlag(QFile::ExeOwner));
    }

    void installedByPackageManager_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("managed");
        QTest::newRow("/usr/bin") << u"/usr/bin/ravelle"_qs << true;
        QTest::newRow("/usr/local/bin") << u"/usr/local/bin/ravelle"_qs << true;
        QTest::newRow("/opt") << u"/opt/ravelle/Ravelle"_qs << false;
        QTest::newRow("home") << u"/home/user/Ravelle/Ravelle"_qs << false;
        // The path begins with the letters "/usr" but does not lie below that folder, so the
        // comparison has to include the slash that follows.
        QTest::newRow("named like /usr") << u"/usrlocal/Ravelle"_qs << false;
    }

    void installedByPackageManager()
    {
        QFETCH(QString, path);
        QTEST(TSelfUpdater::IsInstalledByPackageManager(path), "managed");
    }
};

QTEST_GUILESS_MAIN(TestSelfUpdater)
#include "TestSelfUpdater.moc"

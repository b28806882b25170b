// The translation upload against a web server of our own on the loopback interface.
#include "update/TranslationUpload.h"

#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class TestTranslationUpload : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    // Writes the file anew on each call and describes it for the upload. Its byte order mark and
    // CRLF line ends must arrive unchanged.
    TLanguageUpload Upload()
    {
        const QString fileName = FDir.filePath(u"de-at.lng"_qs);
        WriteFileBytes(fileName, "\xEF\xBB\xBF[TfmMain]\r\n10003=Durchsuchen\r\n");
        return {u"Ravelle"_qs, u"1.0.0"_qs, u"de-at"_qs, fileName};
    }

private slots:
    void uploadAddress()
    {
        // The base address may end with a slash or not; both give the same address with a single
        // slash in between.
        QCOMPARE(TranslationUploadUrl(u"https://www.tamberlin.example/ravelle"_qs),
                 QUrl(u"https://www.tamberlin.example/ravelle/lib/translate.php"_qs));
        QCOMPARE(TranslationUploadUrl(u"https://www.tamberlin.example/ravelle/"_qs),
                 QUrl(u"https://www.tamberlin.example/ravelle/lib/translate.php"_qs));
    }

    void multipartBodyAndAnswer()
    {
        TLocalHttpServer server;
        server.Serve("/ravelle/lib/translate.php", {200, "Thank you!"});
        const TUploadAnswer answer =
            UploadLanguageFile(server.Url(u"/ravelle/lib/translate.php"_qs), Upload());
        QVERIFY2(answer.Accepted, qPrintable(answer.Text));
        QCOMPARE(answer.Text, u"Thank you!"_qs);

        QCOMPARE(server.Requests().size(), 1);
        const TLocalHttpServer::TRequest& request = server.Requests().first();
        QCOMPARE(request.Method, QByteArray("POST"));
        QCOMPARE(request.Header("Content-Length"), QByteArray::number(request.Body.size()));
        // The boundary may be given with or without quotes; the group takes what lies between
        // them.
        static const QRegularExpression type(u"^multipart/form-data; boundary=\"?([^\"]+)"_qs);
        const auto boundary = type.match(QString::fromLatin1(request.Header("Content-Type")));
        QVERIFY(boundary.hasMatch());
        const QByteArray separator = "--" + boundary.captured(1).toLatin1();
        // Each of the four parts is opened by the separator and a fifth one closes the body,
        // followed by two hyphens and a line end.
        QCOMPARE(request.Body.count(separator), 5);
        QVERIFY(request.Body.endsWith(separator + "--\r\n"));
        // Header names in any letter case.
        const QByteArray body = request.Body.toLower();
        // Looks for headers, blank line, content and the next separator in one piece, so a content
        // that is cut short or has something added does not match. The body has been lowered, so
        // the headers must be given in lower case; the content is lowered here.
        const auto part = [&](const QByteArray& headers, const QByteArray& content) {
            return body.contains(headers + "\r\n\r\n" + content.toLower() + "\r\n"
                                 + separator.toLower());
        };
        QVERIFY(part("content-disposition: form-data; name=\"type\"", "Ravelle"));
        QVERIFY(part("content-disposition: form-data; name=\"version\"", "1.0.0"));
        QVERIFY(part("content-disposition: form-data; name=\"language\"", "de-at"));
        QVERIFY(part("content-disposition: form-data; name=\"file\"; filename=\"de-at.lng\"\r\n"
                     "content-type: application/octet-stream",
                     "\xEF\xBB\xBF[TfmMain]\r\n10003=Durchsuchen\r\n"));
    }

    void serverErrorIsAFailure()
    {
        TLocalHttpServer server;
        server.Serve("/lib/translate.php", {500, "broken"});
        // The upload counts as accepted by the HTTP status, not because some text came back.
        QVERIFY(!UploadLanguageFile(server.Url(u"/lib/translate.php"_qs), Upload()).Accepted);
    }

    void closedPortIsAFailure()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The port must be read while the server still listens, since a closed server reports port
        // 0.
        const QUrl url(u"http://127.0.0.1:"_qs + QString::number(closed.serverPort())
                       + u"/lib/translate.php"_qs);
        closed.close();
        const TUploadAnswer answer = UploadLanguageFile(url, Upload(), 5000);
        QVERIFY(!answer.Accepted);
        // A failure without an answer from the server still has to give a text that can be shown.
        QVERIFY(!answer.Text.isEmpty());
    }

    // Only a regular file is sent: a device under the name would be read without end.
    void onlyRegularFilesAreSent_data()
    {
        QTest::addColumn<QString>("target");
        // An empty target means that no link is made, so nothing exists under the name.
        QTest::newRow("missing") << QString();
        QTest::newRow("device") << u"/dev/zero"_qs;
        QTest::newRow("folder") << FDir.path();
    }

    void onlyRegularFilesAreSent()
    {
        QFETCH(QString, target);
        const QString fileName = FDir.filePath(u"hostile.lng"_qs);
        // Creating a link fails if the name is taken, so the one of the previous row has to go
        // first. This removes the link, not what it points to.
        QFile::remove(fileName);
        // The name itself is a link in these rows, so the check has to look at what the link leads
        // to.
        if (!target.isEmpty())
            QVERIFY(QFile::link(target, fileName));
        TLocalHttpServer server;
        const TUploadAnswer answer =
            UploadLanguageFile(QUrl(server.Url(u"/lib/translate.php"_qs)),
                               {u"Ravelle"_qs, u"1.0.0"_qs, u"de"_qs, fileName});
        QVERIFY(!answer.Accepted);
        // The file is refused before anything is sent: the server has not seen a single request.
        QCOMPARE(server.Requests().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTranslationUpload)
#include "TestTranslationUpload.moc"

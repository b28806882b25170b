// The translation upload against a web server of our own on the loopback interface.
#include "update/TranslationUpload.h"

#include "support/FileBytes.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers one request with a fixed status and body, and keeps what it received.
class TOneAnswerServer : public QObject
{
public:
    TOneAnswerServer(QByteArray status, QByteArray body)
        : FStatus(std::move(status)), FBody(std::move(body))
    {
        FServer.listen(QHostAddress::LocalHost);
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = FServer.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        });
    }

    QUrl Url(const QString& path) const
    {
        return QUrl(u"http://127.0.0.1:"_qs + QString::number(FServer.serverPort()) + path);
    }

    QByteArray Headers;
    QByteArray Body;

private:
    void Read(QTcpSocket* socket)
    {
        FReceived += socket->readAll();
        const qsizetype end = FReceived.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        static const QRegularExpression length(u"\r\ncontent-length: *(\\d+)"_qs,
                                               QRegularExpression::CaseInsensitiveOption);
        const auto match = length.match(QString::fromLatin1(FReceived.left(end + 2)));
        const qsizetype expected = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        if (FReceived.size() - end - 4 < expected)
            return;
        Headers = FReceived.left(end);
        Body = FReceived.mid(end + 4);
        socket->write("HTTP/1.1 " + FStatus + "\r\nContent-Length: "
                      + QByteArray::number(FBody.size()) + "\r\nConnection: close\r\n\r\n" + FBody);
        socket->disconnectFromHost();
    }

    QTcpServer FServer;
    QByteArray FStatus;
    QByteArray FBody;
    QByteArray FReceived;
};

} // namespace

class TestTranslationUpload : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    TLanguageUpload Upload()
    {
        const QString fileName = FDir.filePath(u"de-at.lng"_qs);
        WriteFileBytes(fileName, "\xEF\xBB\xBF[TfmMain]\r\n10003=Durchsuchen\r\n");
        return {u"Ravelle"_qs, u"1.0.0"_qs, u"de-at"_qs, fileName};
    }

private slots:
    void uploadAddress()
    {
        QCOMPARE(TranslationUploadUrl(u"https://www.tamberlin.example/ravelle"_qs),
                 QUrl(u"https://www.tamberlin.example/ravelle/lib/translate.php"_qs));
        QCOMPARE(TranslationUploadUrl(u"https://www.tamberlin.example/ravelle/"_qs),
                 QUrl(u"https://www.tamberlin.example/ravelle/lib/translate.php"_qs));
    }

    void multipartBodyAndAnswer()
    {
        TOneAnswerServer server("200 OK", "Thank you!");
        const TUploadAnswer answer =
            UploadLanguageFile(server.Url(u"/ravelle/lib/translate.php"_qs), Upload());
        QVERIFY2(answer.Accepted, qPrintable(answer.Text));
        QCOMPARE(answer.Text, u"Thank you!"_qs);

        QVERIFY(server.Headers.startsWith("POST /ravelle/lib/translate.php HTTP/1.1\r\n"));
        static const QRegularExpression type(u"\r\ncontent-type: multipart/form-data; boundary=\"?([^\"\r]+)"_qs,
                                             QRegularExpression::CaseInsensitiveOption);
        const auto boundary = type.match(QString::fromLatin1(server.Headers));
        QVERIFY(boundary.hasMatch());
        const QByteArray separator = "--" + boundary.captured(1).toLatin1();
        QVERIFY(server.Headers.toLower().contains(
            "\r\ncontent-length: " + QByteArray::number(server.Body.size())));

        // Header names in any letter case.
        const QByteArray body = server.Body.toLower();
        QCOMPARE(server.Body.count(separator), 5);
        QVERIFY(server.Body.endsWith(separator + "--\r\n"));
        const auto part = [&](const QByteArray& headers, const QByteArray& content) {
            return body.contains(headers + "\r\n\r\n" + content.toLower() + "\r\n" + separator.toLower());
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
        TOneAnswerServer server("500 Internal Server Error", "broken");
        QVERIFY(!UploadLanguageFile(server.Url(u"/lib/translate.php"_qs), Upload()).Accepted);
    }

    void closedPortIsAFailure()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl url(u"http://127.0.0.1:"_qs + QString::number(closed.serverPort())
                       + u"/lib/translate.php"_qs);
        closed.close();
        const TUploadAnswer answer = UploadLanguageFile(url, Upload(), 5000);
        QVERIFY(!answer.Accepted);
        QVERIFY(!answer.Text.isEmpty());
    }

    void missingFileIsNotSent()
    {
        const TUploadAnswer answer = UploadLanguageFile(
            QUrl(u"http://127.0.0.1:9/lib/translate.php"_qs),
            {u"Ravelle"_qs, u"1.0.0"_qs, u"de"_qs, FDir.filePath(u"none.lng"_qs)});
        QVERIFY(!answer.Accepted);
    }
};

QTEST_GUILESS_MAIN(TestTranslationUpload)
#include "TestTranslationUpload.moc"

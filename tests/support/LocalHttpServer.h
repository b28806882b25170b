#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A small HTTP/1.1 server on 127.0.0.1 for tests of the program's requests. It answers each
// path with a fixed response and keeps every request it received. It runs on the test's
// own thread: the blocking requests under test run an event loop, which serves it.
class TLocalHttpServer
{
public:
    struct TResponse
    {
        enum TMode {
            Answer,
            // Closes the connection as soon as the request is in.
            CloseAtOnce,
            // Reads the request and never answers.
            NeverAnswer,
            // Answers with Body over and over, one byte every TrickleMs, without end and
            // without a length.
            Trickle,
            // Answers with Body over and over, as fast as the client reads, without end and
            // without a length.
            Endless,
        };
        int Status = 200;
        QByteArray Body{};
        // Without it the body ends when the connection closes.
        bool AnnounceLength = true;
        TMode Mode = Answer;
        int TrickleMs = 50;
    };

    struct TRequest
    {
        QByteArray Method;
        // Path and query.
        QByteArray Target;
        QByteArray Headers;
        QByteArray Body;

        QByteArray Header(const QByteArray& name) const
        {
            for (const QByteArray& line : Headers.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    return line.mid(colon + 1).trimmed();
            }
            return QByteArray();
        }
    };

    TLocalHttpServer()
    {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, &FServer, [this] { Accept(); });
    }

    // Paths without a response are answered with 404.
    void Serve(const QByteArray& path, const TResponse& response)
    {
        FResponses.insert(path, response);
    }

    QString Url(const QString& pathAndQuery) const
    {
        return u"http://127.0.0.1:%1"_qs.arg(FServer.serverPort()) + pathAndQuery;
    }

    const QList<TRequest>& Requests() const { return FRequests; }

private:
    void Accept()
    {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { Read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void Read(QTcpSocket* socket)
    {
        QByteArray& pending = FPending[socket];
        pending += socket->readAll();
        const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        TRequest request;
        const QByteArray head = pending.left(headerEnd);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        request.Method = requestLine.value(0);
        request.Target = requestLine.value(1);
        request.Headers = head.mid(head.indexOf("\r\n") + 2);
        const qsizetype length = request.Header("Content-Length").toLongLong();
        if (pending.size() < headerEnd + 4 + length)
            return;
        request.Body = pending.mid(headerEnd + 4, length);
        FPending.remove(socket);
        FRequests << request;
        Respond(socket, request);
    }

    void Respond(QTcpSocket* socket, const TRequest& request)
    {
        const QByteArray path = request.Target.left(
            request.Target.indexOf('?') < 0 ? request.Target.size() : request.Target.indexOf('?'));
        const TResponse response = FResponses.value(path, TResponse{404, "not found"});
        if (response.Mode == TResponse::NeverAnswer)
            return;
        if (response.Mode == TResponse::CloseAtOnce) {
            socket->abort();
            return;
        }
        const bool endless =
            response.Mode == TResponse::Trickle || response.Mode == TResponse::Endless;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.Status) + " Status\r\n";
        if (response.AnnounceLength && !endless)
            answer += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
        answer += "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        if (!endless) {
            socket->write(answer + response.Body);
            socket->disconnectFromHost();
            return;
        }
        Q_ASSERT(!response.Body.isEmpty());
        socket->write(answer);
        if (response.Mode == TResponse::Trickle)
            TrickleInto(socket, response);
        else
            PourInto(socket, response.Body);
    }

    // The socket owns the timer: both end when the client goes.
    static void TrickleInto(QTcpSocket* socket, const TResponse& response)
    {
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket,
                         [socket, body = response.Body, next = qsizetype(0)]() mutable {
                             socket->write(body.mid(next, 1));
                             next = (next + 1) % body.size();
                         });
        timer->start(response.TrickleMs);
    }

    // Keeps a few chunks of the body on their way, as fast as the client takes them.
    static void PourInto(QTcpSocket* socket, const QByteArray& body)
    {
        const QByteArray chunk = body.repeated(qMax<qsizetype>(1, 65536 / body.size()));
        // A write fails once the client has gone.
        const auto pour = [socket, chunk] {
            while (socket->bytesToWrite() < 4 * chunk.size() && socket->write(chunk) > 0) {
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pour);
        pour();
    }

    QTcpServer FServer;
    QHash<QByteArray, TResponse> FResponses;
    QHash<QTcpSocket*, QByteArray> FPending;
    QList<TRequest> FRequests;
};

#include "update/HttpClient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Form posts are answered with a short text.
constexpr qint64 MaxPostAnswerSize = 1 << 20;

struct TTransfer
{
    // Where the body goes: the sink, or else Body up to MaxBodySize bytes.
    QIODevice* Sink = nullptr;
    qint64 MaxBodySize = 0;
    THttpProgress Progress;
    int TotalTimeoutMs = 0;
    bool AllowUserInput = false;
};

// The build's default server addresses lie in the reserved domain "example", which never
// resolves: a request there fails at once, without even a name look-up, so a build left at
// its defaults sends nothing anywhere and an offline first start is not held up.
bool InReservedDomain(const QString& url)
{
    const QString host = QUrl(url).host();
    return host.compare(u"example"_qs, Qt::CaseInsensitive) == 0
           || host.endsWith(u".example"_qs, Qt::CaseInsensitive);
}

QString NoServer()
{
    return u"this build names no server"_qs;
}

QNetworkRequest Request(const QString& url, int readTimeoutMs)
{
    QNetworkRequest request{QUrl(url)};
    if (readTimeoutMs > 0)
        request.setTransferTimeout(readTimeoutMs);
    return request;
}

class TReplyRunner
{
public:
    TReplyRunner(QNetworkReply* reply, const TTransfer& transfer)
        : FReply(reply),
          FTransfer(transfer)
    {
    }

    THttpAnswer Run()
    {
        QEventLoop loop;
        QObject::connect(FReply, &QNetworkReply::readyRead, &loop, [this] { TakeData(); });
        QObject::connect(FReply, &QNetworkReply::downloadProgress, &loop,
                         [this](qint64 received, qint64 total) { Report(received, total); });
        QObject::connect(FReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop,
                         [this] { Stop(u"the server took too long to answer"_qs); });
        if (FTransfer.TotalTimeoutMs > 0)
            deadline.start(FTransfer.TotalTimeoutMs);
        if (!FReply->isFinished())
            loop.exec(FTransfer.AllowUserInput ? QEventLoop::AllEvents
                                               : QEventLoop::ExcludeUserInputEvents);
        TakeData();
        const int status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        FAnswer.Ok =
            !FFailed && FReply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        if (!FAnswer.Ok) {
            FAnswer.Body.clear();
            // A server's own answer says more than Qt's words for it, which name the address.
            const bool answered = status != 0;
            FAnswer.Error = FFailed    ? FStopReason
                            : answered ? u"HTTP status %1"_qs.arg(status)
                                       : FReply->errorString();
        }
        return FAnswer;
    }

private:
    void TakeData()
    {
        if (FFailed)
            return;
        const QByteArray chunk = FReply->readAll();
        if (FTransfer.Sink) {
            if (FTransfer.Sink->write(chunk) != chunk.size())
                Stop(FTransfer.Sink->errorString());
        } else if (FAnswer.Body.size() + chunk.size() > FTransfer.MaxBodySize) {
            Stop(u"the answer is larger than expected"_qs);
        } else {
            FAnswer.Body += chunk;
        }
    }

    void Report(qint64 received, qint64 total)
    {
        if (!FFailed && FTransfer.Progress && !FTransfer.Progress(received, total))
            Stop(u"stopped"_qs);
    }

    void Stop(const QString& reason)
    {
        FFailed = true;
        FStopReason = reason;
        FReply->abort();
    }

    QNetworkReply* FReply;
    const TTransfer& FTransfer;
    THttpAnswer FAnswer;
    bool FFailed = false;
    QString FStopReason;
};

} // namespace

THttpAnswer HttpGet(const QString& url, int readTimeoutMs, qint64 maxBodySize)
{
    if (InReservedDomain(url))
        return {.Error = NoServer()};
    QNetworkAccessManager manager;
    TTransfer transfer;
    transfer.MaxBodySize = maxBodySize;
    return TReplyRunner(manager.get(Request(url, readTimeoutMs)), transfer).Run();
}

bool HttpDownload(const QString& url, QIODevice& sink, const THttpProgress& progress,
                  int readTimeoutMs)
{
    if (InReservedDomain(url))
        return false;
    QNetworkAccessManager manager;
    TTransfer transfer;
    transfer.Sink = &sink;
    transfer.Progress = progress;
    transfer.AllowUserInput = true;
    return TReplyRunner(manager.get(Request(url, readTimeoutMs)), transfer).Run().Ok;
}

THttpAnswer HttpPost(const QString& url, const QByteArray& body, const QByteArray& contentType,
                     int totalTimeoutMs)
{
    if (InReservedDomain(url))
        return {.Error = NoServer()};
    QNetworkAccessManager manager;
    QNetworkRequest request = Request(url, totalTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Accept-Charset", "UTF-8");
    TTransfer transfer;
    transfer.MaxBodySize = MaxPostAnswerSize;
    transfer.TotalTimeoutMs = totalTimeoutMs;
    return TReplyRunner(manager.post(request, body), transfer).Run();
}

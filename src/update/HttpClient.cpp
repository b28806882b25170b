/*
 * Runs one HTTP request at a time and blocks its caller in a local event loop until the request
 * ends. HttpGet, HttpDownload and HttpPost turn their arguments into a TTransfer, start the
 * request on a manager of their own and hand the reply to a TReplyRunner. Signals from the reply
 * and two timers drive the runner: data goes to the sink or the answer's body, while a broken
 * limit, a failed write or a caller's wish to stop goes through Stop. Its flag FFailed then keeps
 * the handlers from taking more data, and Run builds the final answer.
 */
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

// How often a request that the caller may stop asks it.
constexpr int StopPollMs = 100;

struct TTransfer
{
    THttpLimits Limits;
    // Where the body goes: the sink, or else Body.
    QIODevice* Sink = nullptr;
    THttpProgress Progress = {};
    THttpStop Stop = {};
    // When false, user input events are not lost: Qt keeps them queued until a loop that accepts
    // them runs again.
    bool AllowUserInput = false;
};

// The build's default server addresses lie in the reserved domain "example", which never
// resolves: a request there fails at once, without even a name look-up, so a build left at
// its defaults sends nothing anywhere and an offline first start is not held up.
bool InReservedDomain(const QString& url)
{
    // Only the parsed host counts, so the word in a path does not matter. The hosts "example" and
    // "files.example" match; "myexample" does not, because the suffix test includes the dot.
    const QString host = QUrl(url).host();
    return host.compare(u"example"_qs, Qt::CaseInsensitive) == 0
           || host.endsWith(u".example"_qs, Qt::CaseInsensitive);
}

QString NoServer()
{
    return u"this build names no server"_qs;
}

QString TooLarge()
{
    return u"the answer is larger than expected"_qs;
}

QNetworkRequest Request(const QString& url, const THttpLimits& limits)
{
    QNetworkRequest request{QUrl(url)};
    // This timeout restarts whenever bytes move, so it bounds a silence and not the whole request;
    // TotalTimeoutMs does that in the runner.
    if (limits.ReadTimeoutMs > 0)
        request.setTransferTimeout(limits.ReadTimeoutMs);
    return request;
}

// Serves a single reply: the counters and the failure flag are not reset, so Run may be called
// once. The reply is not owned here; it is a child of the manager, which must outlive the runner.
class TReplyRunner
{
public:
    TReplyRunner(QNetworkReply* reply, const TTransfer& transfer)
        : FReply(reply),
          FTransfer(transfer)
    {
        Q_ASSERT(transfer.Limits.TotalTimeoutMs > 0 && transfer.Limits.MaxBodySize > 0);
    }

    THttpAnswer Run()
    {
        QEventLoop loop;
        // The loop is the context object of these connections, so they end with it when Run
        // returns and no later signal reaches a runner that is gone.
        QObject::connect(FReply, &QNetworkReply::metaDataChanged, &loop, [this] { CheckLength(); });
        QObject::connect(FReply, &QNetworkReply::readyRead, &loop, [this] { TakeData(); });
        QObject::connect(FReply, &QNetworkReply::downloadProgress, &loop,
                         [this](qint64 received, qint64 total) { Report(received, total); });
        QObject::connect(FReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop,
                         [this] { Stop(u"the server took too long to answer"_qs); });
        deadline.start(FTransfer.Limits.TotalTimeoutMs);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this] { AskStop(); });
        if (FTransfer.Stop)
            poll.start(StopPollMs);
        // A reply that has already finished does not signal it again, and waiting for it would
        // last until the deadline.
        if (!FReply->isFinished())
            loop.exec(FTransfer.AllowUserInput ? QEventLoop::AllEvents
                                               : QEventLoop::ExcludeUserInputEvents);
        // Fetches what arrived after the last readyRead. This must come before Ok is worked out,
        // since these last bytes can still exceed the limit or fail to be written.
        TakeData();
        // Without any HTTP answer the attribute is invalid and gives 0, which the error text below
        // takes as "not answered".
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
    // An announced length above the limit ends the request before its body is read.
    void CheckLength()
    {
        const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
        if (!FFailed && length.isValid() && length.toLongLong() > FTransfer.Limits.MaxBodySize)
            Stop(TooLarge());
    }

    void TakeData()
    {
        if (FFailed)
            return;
        const QByteArray chunk = FReply->readAll();
        FReceived += chunk.size();
        // Counted as well as checked by CheckLength, because a server may announce no length. A
        // body of exactly MaxBodySize passes; the chunk that goes beyond it is dropped whole,
        // though earlier chunks are already in the sink.
        if (FReceived > FTransfer.Limits.MaxBodySize)
            Stop(TooLarge());
        else if (!FTransfer.Sink)
            FAnswer.Body += chunk;
        else if (FTransfer.Sink->write(chunk) != chunk.size())
            Stop(FTransfer.Sink->errorString());
    }

    void Report(qint64 received, qint64 total)
    {
        if (!FFailed && FTransfer.Progress && !FTransfer.Progress(received, total))
            Stop(u"stopped"_qs);
    }

    void AskStop()
    {
        if (!FFailed && FTransfer.Stop())
            Stop(u"stopped"_qs);
    }

    void Stop(const QString& reason)
    {
        // The flag and reason are set before abort(), which emits finished while it runs: that
        // ends the loop, and handlers called on the way already see FFailed and do nothing.
        FFailed = true;
        FStopReason = reason;
        FReply->abort();
    }

    QNetworkReply* FReply;
    const TTransfer FTransfer;
    THttpAnswer FAnswer;
    qint64 FReceived = 0;
    bool FFailed = false;
    QString FStopReason;
};

} // namespace

THttpAnswer HttpGet(const QString& url, const THttpLimits& limits, const THttpStop& stop)
{
    if (InReservedDomain(url))
        return {.Error = NoServer()};
    QNetworkAccessManager manager;
    // Input is let through only when the caller can stop the request; otherwise the user could
    // start other actions while the caller is still blocked here.
    const TTransfer transfer{.Limits = limits, .Stop = stop, .AllowUserInput = bool(stop)};
    return TReplyRunner(manager.get(Request(url, limits)), transfer).Run();
}

bool HttpDownload(const QString& url, QIODevice& sink, const THttpLimits& limits,
                  const THttpProgress& progress, const THttpStop& stop)
{
    if (InReservedDomain(url))
        return false;
    QNetworkAccessManager manager;
    // After a failure the sink may hold part of the body; discarding it is up to the caller.
    const TTransfer transfer{.Limits = limits,
                             .Sink = &sink,
                             .Progress = progress,
                             .Stop = stop,
                             .AllowUserInput = true};
    return TReplyRunner(manager.get(Request(url, limits)), transfer).Run().Ok;
}

THttpAnswer HttpPost(const QString& url, const QByteArray& body, const QByteArray& contentType,
                     int totalTimeoutMs)
{
    if (InReservedDomain(url))
        return {.Error = NoServer()};
    // Both timeouts get the same value, so a server that stays silent is given the full time.
    const THttpLimits limits{.ReadTimeoutMs = totalTimeoutMs,
                             .TotalTimeoutMs = totalTimeoutMs,
                             .MaxBodySize = MaxPostAnswerSize};
    QNetworkAccessManager manager;
    QNetworkRequest request = Request(url, limits);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Accept-Charset", "UTF-8");
    return TReplyRunner(manager.post(request, body), {.Limits = limits}).Run();
}

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Blocking HTTP requests for the update check, the download and the form posts. Each one
// runs a local event loop until the answer is complete, fails or runs out of time, so the
// windows keep painting meanwhile. A request that the caller can stop (THttpStop) lets the
// user act during it, so that the caller's dialog can stop it; the others hold user input
// back until they end. Success means a complete answer with a 2xx status; redirects are
// followed. Addresses in the reserved domain "example" (the build's defaults) fail at once.

// Called as data arrives with the bytes received so far and the announced length (-1 when
// the server announced none); false stops the transfer, which then fails.
using THttpProgress = std::function<bool(qint64 received, qint64 total)>;
// Asked every tenth of a second while a request runs, whether data arrives or not; true
// stops it, which then fails.
using THttpStop = std::function<bool()>;

// What one request may take; every request has a deadline and a largest answer. A server
// that sends a byte now and then never runs into the read timeout: the deadline of the
// whole request ends it all the same.
struct THttpLimits
{
    // Every wait for data; 0: none but the deadline.
    int ReadTimeoutMs = 0;
    // The whole request.
    int TotalTimeoutMs = 0;
    // The body; an answer that announces more fails before its body is read.
    qint64 MaxBodySize = 0;
};

struct THttpAnswer
{
    bool Ok = false;
    QByteArray Body = {};
    // When not Ok: why, as the user is told ("Connection refused", "HTTP status 404").
    QString Error = {};
};

// GET into memory.
THttpAnswer HttpGet(const QString& url, const THttpLimits& limits, const THttpStop& stop = {});

// GET into sink as the answer arrives. False on any failure, also when sink cannot take
// the data or progress or stop asked to stop.
bool HttpDownload(const QString& url, QIODevice& sink, const THttpLimits& limits,
                  const THttpProgress& progress, const THttpStop& stop);

// POST of body with the given content type; the whole request ends within totalTimeoutMs.
THttpAnswer HttpPost(const QString& url, const QByteArray& body, const QByteArray& contentType,
                     int totalTimeoutMs);

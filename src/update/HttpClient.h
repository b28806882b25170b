#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Blocking HTTP requests for the update check, the download and the form posts. Each one
// runs a local event loop until the answer is complete, fails or runs out of time, so the
// windows keep painting meanwhile. Only the download lets the user act during the request
// (its dialog's "Later" stops it); the others hold user input back until they end.
// Success means a complete answer with a 2xx status; redirects are followed. Addresses in
// the reserved domain "example" (the build's defaults) fail at once.

// Called as data arrives with the bytes received so far and the announced length (-1 when
// the server announced none); false stops the transfer, which then fails.
using THttpProgress = std::function<bool(qint64 received, qint64 total)>;

struct THttpAnswer
{
    bool Ok = false;
    QByteArray Body;
    // When not Ok: why, as the user is told ("Connection refused", "HTTP status 404").
    QString Error = {};
};

// GET into memory. readTimeoutMs bounds every wait for data; an answer longer than
// maxBodySize fails.
THttpAnswer HttpGet(const QString& url, int readTimeoutMs, qint64 maxBodySize);

// GET into sink as the answer arrives. False on any failure, also when sink cannot take
// the data or progress asked to stop.
bool HttpDownload(const QString& url, QIODevice& sink, const THttpProgress& progress,
                  int readTimeoutMs);

// POST of body with the given content type; the whole request ends within totalTimeoutMs.
THttpAnswer HttpPost(const QString& url, const QByteArray& body, const QByteArray& contentType,
                     int totalTimeoutMs);

#include "update/TranslationUpload.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace {

QHttpPart FormField(const QString& name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QString(u"form-data; name=\""_qs + name + u'"'));
    part.setBody(value.toUtf8());
    return part;
}

// The file name travels quoted; a quote or line break in it would end the header early.
QString QuotedFileName(const QString& fileName)
{
    QString name = QFileInfo(fileName).fileName();
    name.replace(u'"', u'_').replace(u'\r', u'_').replace(u'\n', u'_');
    return u'"' + name + u'"';
}

QHttpPart FilePart(const QString& fileName, QFile* file)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QString(u"form-data; name=\"file\"; filename="_qs + QuotedFileName(fileName)));
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    part.setHeader(QNetworkRequest::ContentTypeHeader,
                   type.isDefault() ? u"application/octet-stream"_qs : type.name());
    part.setBodyDevice(file);
    return part;
}

} // namespace

QUrl TranslationUploadUrl(const QString& homePage)
{
    const QString base = homePage.endsWith(u'/') ? homePage : homePage + u'/';
    return QUrl(base + u"lib/translate.php"_qs);
}

TUploadAnswer UploadLanguageFile(const QUrl& url, const TLanguageUpload& upload, int timeoutMs)
{
    auto* file = new QFile(upload.FileName);
    if (!file->open(QIODevice::ReadOnly)) {
        const QString reason = file->errorString();
        delete file;
        return {false, reason};
    }
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    file->setParent(multiPart.get());
    multiPart->append(FormField(u"type"_qs, upload.AppName));
    multiPart->append(FormField(u"version"_qs, upload.Version));
    multiPart->append(FormField(u"language"_qs, upload.Language));
    multiPart->append(FilePart(upload.FileName, file));

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(network.post(request, multiPart.get()));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout counts quiet time only; this bounds the whole exchange.
    QTimer::singleShot(timeoutMs, reply.get(), &QNetworkReply::abort);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return {false, reply->errorString()};
    return {true, QString::fromUtf8(reply->readAll())};
}

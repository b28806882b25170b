/*
 * Sends a language file to the server as a multipart form post and returns the server's text or a
 * short reason for the failure. UploadLanguageFile reads the file, fills a TMultipartBody and
 * passes it to HttpPost. The body and the content type must come from the same object, since both
 * carry its random boundary.
 */
#include "update/TranslationUpload.h"

#include "platform/SystemUtils.h"
#include "update/HttpClient.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

namespace {

// The header values travel quoted; a quote or line break in them would end them early.
QByteArray Quoted(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes) {
        // For example, the name my "new" file is sent as "my _new_ file", with only the outer
        // quotes left.
        if (c == '"' || c == '\r' || c == '\n')
            c = '_';
    }
    return '"' + bytes + '"';
}

QByteArray ContentTypeOf(const QString& fileName)
{
    // The type is judged by the name alone, without looking into the file; an unknown extension
    // gives the default type.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QByteArrayLiteral("application/octet-stream") : type.name().toUtf8();
}

// A multipart/form-data body (RFC 7578) built part by part.
class TMultipartBody
{
public:
    // The 32 random hex digits make it practically impossible that the boundary occurs in the
    // file's contents, where it would end the part early.
    TMultipartBody()
        : FBoundary("ravelle-" + QUuid::createUuid().toByteArray(QUuid::Id128))
    {
    }

    void AddField(const QString& name, const QString& value)
    {
        AddPart("Content-Disposition: form-data; name=" + Quoted(name), value.toUtf8());
    }

    void AddFile(const QString& name, const QString& fileName, const QByteArray& contents)
    {
        AddPart("Content-Disposition: form-data; name=" + Quoted(name)
                    + "; filename=" + Quoted(QFileInfo(fileName).fileName())
                    + "\r\nContent-Type: " + ContentTypeOf(fileName),
                contents);
    }

    QByteArray ContentType() const { return "multipart/form-data; boundary=" + FBoundary; }
    // The closing delimiter goes onto a copy, so FBody stays open for more parts.
    QByteArray Body() const { return FBody + "--" + FBoundary + "--\r\n"; }

private:
    void AddPart(const QByteArray& headers, const QByteArray& contents)
    {
        // An empty line must separate headers and contents. The last line break belongs to the
        // delimiter that follows, so the contents arrive without added bytes.
        FBody += "--" + FBoundary + "\r\n" + headers + "\r\n\r\n" + contents + "\r\n";
    }

    QByteArray FBoundary;
    QByteArray FBody;
};

} // namespace

QUrl TranslationUploadUrl(const QString& homePage)
{
    const QString base = homePage.endsWith(u'/') ? homePage : homePage + u'/';
    return QUrl(base + u"lib/translate.php"_qs);
}

TUploadAnswer UploadLanguageFile(const QUrl& url, const TLanguageUpload& upload, int timeoutMs)
{
    QByteArray bytes;
    if (!ReadRegularFile(upload.FileName, MaxUploadFileSize, bytes))
        return {false, u"the file cannot be read"_qs};
    TMultipartBody body;
    body.AddField(u"type"_qs, upload.AppName);
    body.AddField(u"version"_qs, upload.Version);
    body.AddField(u"language"_qs, upload.Language);
    body.AddFile(u"file"_qs, upload.FileName, bytes);

    const THttpAnswer answer = HttpPost(url.toString(), body.Body(), body.ContentType(), timeoutMs);
    if (!answer.Ok)
        return {false, u"no answer from "_qs + url.host()};
    return {true, QString::fromUtf8(answer.Body)};
}

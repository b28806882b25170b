#pragma once

#include <QString>
#include <QUrl>

// What the maker's web site answered to a translation upload.
struct TUploadAnswer
{
    // True when the server answered with a success status.
    bool Accepted = false;
    // The answer's body (on success), or the reason of the failure.
    QString Text;
};

// What one upload carries besides the file.
struct TLanguageUpload
{
    QString AppName;
    QString Version;
    QString Language;
    QString FileName;
};

// Language files are small; anything far larger is not sent.
inline constexpr qint64 MaxUploadFileSize = qint64{4} * 1024 * 1024;

// The address that receives translations: the product's home page followed by
// "lib/translate.php".
QUrl TranslationUploadUrl(const QString& homePage);

// Posts the file as multipart/form-data: form fields "type" (AppName), "version" and
// "language", then the file as part "file" with its name and the content type of its
// extension. Waits for the answer, at most timeoutMs in all; windows keep painting meanwhile.
TUploadAnswer UploadLanguageFile(const QUrl& url, const TLanguageUpload& upload,
                                 int timeoutMs = 30000);

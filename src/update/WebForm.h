#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The name/value pairs of an HTML form, in the order they were set; setting a name that is
// already there replaces its value in place.
class TFormFields
{
public:
    void Set(const QString& name, const QString& value);
    // name=value& for every pair in order (so the body ends with "&"), names and values as
    // UTF-8 with every byte but letters, digits and "*-._" percent-encoded and blanks as "+".
    QByteArray UrlEncoded() const;

private:
    QList<QPair<QString, QString>> FFields;
};

// How long a form post may take in all: a post never holds up its caller for long.
inline constexpr int PostFormTimeoutMs = 5000;

// Posts the fields to url as "application/x-www-form-urlencoded". True with the answer's
// body (as UTF-8) when the server answered with success; false on any failure, which
// leaves answer empty.
bool PostForm(const QString& url, const TFormFields& fields, QString& answer,
              int timeoutMs = PostFormTimeoutMs);

/*
 * Collects form fields as ordered pairs, encodes them into one body and posts it, reducing the
 * HTTP result to a success flag and a text.
 */
#include "update/WebForm.h"

#include "update/HttpClient.h"

#include <QUrl>

namespace {

QByteArray FormEncoded(const QString& text)
{
    // A "+" in the text has become "%2B" before blanks are turned into "+", so the two stay
    // distinct: "a +b" gives "a+%2Bb".
    return QUrl::toPercentEncoding(text, "*", "~").replace("%20", "+");
}

} // namespace

void TFormFields::Set(const QString& name, const QString& value)
{
    for (auto& field : FFields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    FFields.append({name, value});
}

QByteArray TFormFields::UrlEncoded() const
{
    QByteArray body;
    for (const auto& [name, value] : FFields)
        body += FormEncoded(name) + '=' + FormEncoded(value) + '&';
    return body;
}

bool PostForm(const QString& url, const TFormFields& fields, QString& answer, int timeoutMs)
{
    const THttpAnswer result = HttpPost(
        url, fields.UrlEncoded(), "application/x-www-form-urlencoded; charset=UTF-8", timeoutMs);
    answer = QString::fromUtf8(result.Body);
    return result.Ok;
}

/*
 * Decodes the built-in public key and checks a detached Ed25519 signature over a whole file with
 * libsodium. Key and signature pass through the same strict Base64 decoder, which turns malformed
 * text into an empty array that the size checks then refuse.
 */
#include "update/ArchiveSignature.h"

#include <QFile>

#include <sodium.h>

namespace {

QByteArray FromStrictBase64(const QString& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

} // namespace

QByteArray UpdatePublicKey()
{
    const QByteArray key = FromStrictBase64(QStringLiteral(RAVELLE_UPDATE_PUBLIC_KEY));
    return key.size() == crypto_sign_PUBLICKEYBYTES ? key : QByteArray();
}

bool VerifyArchiveSignature(const QString& fileName, const QString& signatureBase64,
                            const QByteArray& publicKey)
{
    const QByteArray signature = FromStrictBase64(signatureBase64);
    // The verify call below takes both as bare pointers without lengths, so a shorter array would
    // be read past its end.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    // A repeated sodium_init returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Mapped rather than read, so that a large archive costs no copy; an empty file cannot be
    // mapped and is checked as it is.
    const qint64 size = file.size();
    const uchar* bytes = size > 0 ? file.map(0, size) : reinterpret_cast<const uchar*>("");
    if (!bytes)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()), bytes, quint64(size),
               reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

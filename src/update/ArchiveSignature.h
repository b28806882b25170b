#pragma once

#include <QByteArray>
#include <QString>

// Update archives run only when their maker signed them: the version file carries the
// base64 Ed25519 signature of the archive, checked against the maker's public key, which is
// a build setting.

// The public key this program was built with: 32 bytes, or empty when the build has none
// (then no update can ever be installed).
QByteArray UpdatePublicKey();

// Whether signatureBase64 is a valid Ed25519 signature of the whole file under publicKey.
// False without a key, with a missing or malformed signature, or an unreadable file.
bool VerifyArchiveSignature(const QString& fileName, const QString& signatureBase64,
                            const QByteArray& publicKey);

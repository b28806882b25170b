#pragma once

#include <QByteArrayView>
#include <QString>

// The version file that the update server serves: lines of the form name=value. Names are
// compared without regard to letter case but otherwise exactly (a blank before the "="
// makes another name); values are taken exactly as they stand; a name that occurs twice
// counts with its first occurrence; other lines are ignored.
struct TVersionFile
{
    // The newest version, in the notation of the running version; empty when absent.
    QString Version;
    // One line of text for the update dialog.
    QString Description;
    // The base64 Ed25519 signature of the update archive.
    QString Signature;

    // The body is decoded like a text file without a byte-order mark.
    static TVersionFile Parse(QByteArrayView body);
};

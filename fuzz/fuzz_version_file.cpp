#include "update/ArchiveSignature.h"
#include "update/VersionFile.h"
#include "update/VersionNumber.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool HoldsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Versions that programs in the field run, and ones a server might offer.
const QString RunningVersions[] = {u"3.0.1.0"_qs,        u"3.0.0.10"_qs, u"3"_qs,    u"0"_qs,
                                   u"3.0.1.0-origin"_qs, u""_qs,         u"3.0.x"_qs};

// "Later than" must be an order, so that an update never chases its own tail: nothing is
// later than itself, never both ways, and later than later is later.
void CheckOrder(const QString& a, const QString& b, const QString& c)
{
    Check(!IsNewerVersion(a, a));
    Check(!(IsNewerVersion(a, b) && IsNewerVersion(b, a)));
    if (IsNewerVersion(a, b) && IsNewerVersion(b, c))
        Check(IsNewerVersion(a, c));
}

// An origin tag never counts, and neither does a missing part against a zero one.
void CheckNeutralSuffixes(const QString& offered, const QString& running)
{
    const bool newer = IsNewerVersion(offered, running);
    Check(IsNewerVersion(offered + u"-tag"_qs, running) == newer);
    Check(IsNewerVersion(running, offered + u"-tag"_qs) == IsNewerVersion(running, offered));
    if (!offered.contains(u'-')) {
        Check(IsNewerVersion(offered + u".0"_qs, running) == newer);
        Check(IsNewerVersion(running, offered + u".0"_qs) == IsNewerVersion(running, offered));
    }
}

// A signature from the server can never pass for an archive that nobody signed.
void CheckSignatureRefused(const QString& signature)
{
    static const QTemporaryDir folder(QDir::tempPath() + u"/ravelle-fuzz-XXXXXX"_qs);
    static const QString archive = [] {
        QFile file(folder.filePath(u"ravelle.zip"_qs));
        if (file.open(QIODevice::WriteOnly))
            file.write("PK\x05\x06 not an update");
        return file.fileName();
    }();
    static const QByteArray key =
        QByteArray::fromBase64(QByteArrayLiteral("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="));
    Check(!VerifyArchiveSignature(archive, signature, key));
}

} // namespace

// The input is the body of the version file as the update server serves it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TVersionFile file =
        TVersionFile::Parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    Check(!HoldsLineBreak(file.Version) && !HoldsLineBreak(file.Description)
          && !HoldsLineBreak(file.Signature));

    // What was read, written out again as a plain file, reads the same.
    const QByteArray written = "version=" + file.Version.toUtf8()
                               + "\r\ndescription=" + file.Description.toUtf8()
                               + "\r\nsignature=" + file.Signature.toUtf8() + "\r\n";
    const TVersionFile reread = TVersionFile::Parse(written);
    Check(reread.Version == file.Version && reread.Description == file.Description
          && reread.Signature == file.Signature);

    // Description and signature are arbitrary texts from the same file: as versions they
    // give the order checks inputs the fuzzer shapes freely.
    CheckOrder(file.Version, file.Description, file.Signature);
    CheckOrder(file.Signature, file.Version, file.Description);
    for (const QString& running : RunningVersions) {
        CheckOrder(file.Version, running, file.Description);
        CheckOrder(running, file.Version, file.Description);
        CheckNeutralSuffixes(file.Version, running);
    }
    CheckNeutralSuffixes(file.Version, file.Description);
    CheckSignatureRefused(file.Signature);
    return 0;
}

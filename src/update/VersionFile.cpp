/*
 * Turns the body of a version file into a TVersionFile in one pass, offering each name=value line
 * to the three known fields in turn. One flag per field, local to the call, records that it is
 * filled.
 */
#include "update/VersionFile.h"

#include "readers/TextFileReader.h"

#include <QStringView>

namespace {

// Sets value from the line when the line names name and value is not yet set.
void TakeFirst(QStringView name, QStringView value, QStringView wanted, QString& target,
               bool& taken)
{
    // The flag, not an empty target, marks a field as taken: after "version=" a later "version=2"
    // is still ignored.
    if (!taken && name.compare(wanted, Qt::CaseInsensitive) == 0) {
        target = value.toString();
        taken = true;
    }
}

} // namespace

TVersionFile TVersionFile::Parse(QByteArrayView body)
{
    TVersionFile file;
    bool haveVersion = false;
    bool haveDescription = false;
    bool haveSignature = false;
    const TTextLines lines = DecodeTextLines(body);
    for (qsizetype i = 0; i < lines.Count(); ++i) {
        const QStringView line = lines.Line(i);
        // Only the first "=" splits, so the padding at the end of a base64 signature stays in the
        // value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView name = line.left(equals);
        const QStringView value = line.mid(equals + 1);
        TakeFirst(name, value, u"version", file.Version, haveVersion);
        TakeFirst(name, value, u"description", file.Description, haveDescription);
        TakeFirst(name, value, u"signature", file.Signature, haveSignature);
    }
    return file;
}

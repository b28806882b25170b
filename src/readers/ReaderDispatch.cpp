#include "readers/ReaderDispatch.h"

#include "readers/OfxParser.h"
#include "readers/QifParser.h"
#include "platform/TextRules.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QStringView OfxExtensions[] = {u"ofx", u"qfx", u"qbo", u"ofc", u"aso"};
constexpr QStringView QifExtensions[] = {u"qif", u"qmtf"};

// Downloads lose or shorten their extension often enough ("statement", "x.fx") that a name
// no other reader claims is tried as the most common kind.
constexpr TFileKind Kinds[] = {
    {u"OFX", OfxExtensions, true, &TOFXParser::ParseLines},
    {u"QIF", QifExtensions, false, &TQIFParser::ParseLines},
};

// Only ASCII letters change case, so that no other letter ever folds into an extension.
bool Matches(const TFileKind& kind, const QString& upperExtension)
{
    return std::any_of(kind.Extensions.begin(), kind.Extensions.end(), [&](QStringView listed) {
        const QString upperListed = AsciiUpper(listed);
        return kind.ReadsShortenedNames ? upperListed.endsWith(upperExtension)
                                        : upperListed == upperExtension;
    });
}

} // namespace

QStringList StatementExtensions()
{
    QStringList extensions;
    for (const TFileKind& kind : Kinds) {
        for (QStringView extension : kind.Extensions)
            extensions.append(extension.toString());
    }
    return extensions;
}

const TFileKind* FileKindOf(const QString& fileName)
{
    const QString extension = AsciiUpper(QFileInfo(fileName).suffix());
    const auto kind = std::find_if(std::begin(Kinds), std::end(Kinds),
                                   [&](const TFileKind& k) { return Matches(k, extension); });
    return kind == std::end(Kinds) ? nullptr : kind;
}

int ParseByFileKind(TLineSource& lines, const QString& filename, const TReaderCallbacks& callbacks,
                    const TReaderOptions& options, TLoadReport* report)
{
    const TFileKind* kind = FileKindOf(filename);
    return kind ? kind->Read(lines, filename, callbacks, options, report) : 0;
}

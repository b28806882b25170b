#include "readers/ReaderDispatch.h"

#include "readers/CamtParser.h"
#include "readers/OfxParser.h"
#include "readers/QifParser.h"
#include "platform/TextRules.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QStringView OfxExtensions[] = {u"ofx", u"qfx", u"qbo", u"ofc", u"aso"};
constexpr QStringView QifExtensions[] = {u"qif", u"qmtf"};
// camt files are named ".xml", which the desktop gives to every XML file: they are read by
// their content alone.
constexpr std::span<const QStringView> CamtExtensions = {};

// Downloads lose or shorten their extension often enough ("statement", "x.fx") that a name
// no other reader claims is tried as the most common kind.
constexpr TFileKind Kinds[] = {
    {u"OFX", OfxExtensions, true, &TOFXParser::Recognises, &TOFXParser::ParseLines},
    {u"QIF", QifExtensions, false, &TQIFParser::Recognises, &TQIFParser::ParseLines},
    {u"camt", CamtExtensions, false, &TCamtParser::Recognises, &TCamtParser::ParseLines},
};

// Enough for any header that tells a kind, little enough to cost nothing next to the file.
constexpr int StartLines = 30;
constexpr qsizetype StartCharacters = 8192;

QString StartOf(TLineSource& lines)
{
    QString start;
    QStringView line;
    for (int i = 0; i < StartLines && start.size() < StartCharacters && lines.Next(line); ++i) {
        start += line.left(StartCharacters);
        start += u'\n';
    }
    lines.Rewind();
    return start;
}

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

QStringList KindsReadByContent()
{
    QStringList kinds;
    for (const TFileKind& kind : Kinds) {
        if (kind.Extensions.empty())
            kinds.append(kind.Name.toString());
    }
    return kinds;
}

const TFileKind* FileKindOf(const QString& fileName)
{
    const QString extension = AsciiUpper(QFileInfo(fileName).suffix());
    const auto kind = std::find_if(std::begin(Kinds), std::end(Kinds),
                                   [&](const TFileKind& k) { return Matches(k, extension); });
    return kind == std::end(Kinds) ? nullptr : kind;
}

const TFileKind* FileKindOf(TLineSource& lines, const QString& fileName)
{
    const QString start = StartOf(lines);
    const auto kind = std::find_if(std::begin(Kinds), std::end(Kinds),
                                   [&](const TFileKind& k) { return k.Recognises(start); });
    return kind == std::end(Kinds) ? FileKindOf(fileName) : kind;
}

int ParseByFileKind(TLineSource& lines, const QString& filename, const TReaderCallbacks& callbacks,
                    const TReaderOptions& options, TLoadReport* report)
{
    const TFileKind* kind = FileKindOf(lines, filename);
    return kind ? kind->Read(lines, filename, callbacks, options, report) : 0;
}

int ParseStrings(TReadFunction read, const TTextLines& lines, const QString& filename,
                 const TReaderCallbacks& callbacks, const TReaderOptions& options,
                 TLoadReport* report)
{
    TTextLinesSource source(lines);
    return read(source, filename, callbacks, options, report);
}

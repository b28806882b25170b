/*
 * Splits the arguments after the options into inputs and one output, taken from -o or from the
 * last place. A result with a null Format means that nothing is converted.
 */
#include "app/ConversionTarget.h"

#include "readers/ReaderDispatch.h"

namespace {

const TExportFormatInfo* FormatNamedByPosition(const QString& fileName)
{
    const TExportFormatInfo* format = ExportFormatOfFile(fileName);
    return format && NamedByPosition(*format) ? format : nullptr;
}

} // namespace

TConversionTarget ConversionTargetOf(const QString& output, const QStringList& arguments)
{
    if (!output.isEmpty()) {
        if (arguments.isEmpty())
            return {};
        // Format is null when the extension names none, although inputs and output are filled, so
        // callers test Format.
        return {arguments, output, ExportFormatOfFile(output)};
    }
    if (arguments.size() < 2)
        return {};
    const TExportFormatInfo* format = FormatNamedByPosition(arguments.last());
    if (!format)
        return {};
    return {arguments.first(arguments.size() - 1), arguments.last(), format};
}

bool NamedByPosition(const TExportFormatInfo& format)
{
    // The extension is put on a made-up name because FileKindOf takes a file name.
    return !FileKindOf(u"OUTPUT."_qs + format.Extension.toString());
}

QStringList ExtensionsNamedByPosition()
{
    QStringList extensions;
    for (const TExportFormatInfo& format : ExportFormats()) {
        if (NamedByPosition(format))
            extensions.append(u'.' + format.Extension.toString());
    }
    return extensions;
}

#include "readers/ReaderDispatch.h"

#include "readers/OfxParser.h"
#include "readers/QifParser.h"
#include "platform/TextRules.h"

#include <QFileInfo>

namespace {

// Every extension is followed by a comma and the test is a substring search, so a name
// without extension (",") and the tail of a listed extension ("FX,") choose this reader.
constexpr QStringView OfxFamilyExtensions = u"OFX,QFX,OFC,QBO,ASO,";

} // namespace

int ParseByFileKind(TLineSource& lines, const QString& filename, const QString& aDateFormat,
                    const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                    const TImportCategoryItemCallback& ViewCategoryCallback,
                    const TImportMemorizedItemCallback& ViewMemorizedCallback,
                    const TImportResetCallback& ResetCallback, const QString& aCurrency,
                    const TReaderOptions& options, TLoadReport* report)
{
    const QString extension = AsciiUpper(QFileInfo(filename).suffix());
    if (OfxFamilyExtensions.contains(QString(extension + u',')))
        return TOFXParser::ParseLines(lines, filename, LoadCallback, ViewCallback, report);
    if (extension == u"QIF" || extension == u"QMTF")
        return TQIFParser::ParseLines(lines, filename, LoadCallback, ViewCallback,
                                      ViewCategoryCallback, ViewMemorizedCallback, ResetCallback,
                                      aDateFormat, aCurrency, options, report);
    return 0;
}

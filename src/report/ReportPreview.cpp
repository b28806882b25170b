/*
 * Keeps one callback for the whole process; it must be set before a report is shown, since an
 * empty one throws.
 */
#include "report/ReportPreview.h"

#include "report/ReportError.h"

namespace {

TReportPreviewSink& CurrentSink()
{
    static TReportPreviewSink sink;
    return sink;
}

} // namespace

void SetReportPreviewSink(TReportPreviewSink sink)
{
    CurrentSink() = std::move(sink);
}

void ShowReportPreview(TReport& report)
{
    if (!CurrentSink())
        throw TReportError(u"Printing needs the program's window"_qs);
    CurrentSink()(report);
}

#pragma once

#include <functional>

class TReport;

// Where a report goes to be printed: a print preview from which the user prints. The
// windows install one that shows a modal preview dialog; tests install their own.
using TReportPreviewSink = std::function<void(TReport& report)>;

// An empty sink removes the installed one.
void SetReportPreviewSink(TReportPreviewSink sink);
// Throws TReportError when no preview is installed (a run without windows cannot print).
void ShowReportPreview(TReport& report);

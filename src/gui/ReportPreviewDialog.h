#pragma once

#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;
class TReport;

// The print preview of a report: every button of Qt's preview, the page at 100 %, the
// default printer selected. Printing happens from there.
std::unique_ptr<QPrintPreviewDialog> MakeReportPreviewDialog(TReport& report, QPrinter& printer,
                                                             QWidget* parent);

// Makes ShowReportPreview (and so the Print command) show that preview as a modal dialog over
// the application's active window. The interactive start installs it; tests install their
// own sink instead.
void InstallWidgetReportPreview();

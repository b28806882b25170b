#include "gui/ReportPreviewDialog.h"

#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportPreview.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

std::unique_ptr<QPrintPreviewDialog> MakeReportPreviewDialog(TReport& report, QPrinter& printer,
                                                             QWidget* parent)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    // The report's pages are the paper; where the printer cannot print, it cuts.
    printer.setFullPage(true);
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [&report](QPrinter* target) {
                         // No exception may leave a slot; a printer that cannot be painted
                         // on shows an empty preview and prints nothing.
                         try {
                             report.Print(*target);
                         } catch (const TReportError&) {
                         }
                     });
    if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
    }
    return dialog;
}

void InstallWidgetReportPreview()
{
    SetReportPreviewSink([](TReport& report) {
        QPrinter printer; // the system's default printer
        MakeReportPreviewDialog(report, printer, QApplication::activeWindow())->exec();
    });
}

#pragma once

// Makes ShowMessageBox show a modal QMessageBox over the application's active window. The
// interactive start installs it; a run with no display keeps the standard-error sink.
void InstallWidgetMessageBox();

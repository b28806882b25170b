#pragma once

#include "readers/LoadReport.h"

#include <QString>

// One line that says what a reader guessed, for the status bar and the command line's
// messages; empty for an empty report.
QString LoadReportText(const TLoadReport& report);

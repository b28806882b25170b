#pragma once

#include <QString>

// Temporary files that name the process that made them: "<application>-<pid>-XXXXXX" in the
// temporary folder. A run that is killed halfway cannot remove its file; a later run tells
// such files by their process being gone, and removes them.

// The name template for a QTemporaryFile of this process.
QString RunTempFileTemplate();
// Removes the temporary files of this application whose process has ended. The files of
// runs still going are left alone.
void RemoveTempFilesOfEndedRuns();

#pragma once

#include "model/ImportCallbacks.h"
#include "readers/LoadReport.h"
#include "readers/LineSource.h"

#include <QString>

// Chooses the reader by the file name's extension alone and runs it. Returns the reader's
// result (the number of transactions), or 0 when no reader fits. What the reader had to
// guess goes to report, when given.
int ParseByFileKind(TLineSource& lines, const QString& filename, const QString& aDateFormat,
                    const TLoadCallback& LoadCallback, const TImportItemCallback& ViewCallback,
                    const TImportCategoryItemCallback& ViewCategoryCallback,
                    const TImportMemorizedItemCallback& ViewMemorizedCallback,
                    const TImportResetCallback& ResetCallback, const QString& aCurrency,
                    const TReaderOptions& options = {}, TLoadReport* report = nullptr);

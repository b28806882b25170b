#pragma once

#include <QString>

// Whether offered names a later version than running. Versions are compared part by part
// as numbers ("3.0.0.10" is later than "3.0.0.9"; a missing part counts as 0); an origin
// tag after "-" does not count. A version that is not dot-separated decimal numbers (empty,
// a blank before it, letters) is never later, and nothing is later than such a running
// version.
bool IsNewerVersion(const QString& offered, const QString& running);

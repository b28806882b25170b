#pragma once

#include <QString>

class TStorage;
class TCorvaneTranslator;

// The folder of the user's own language files: the maker's settings folder followed by the
// application name, created when missing; ends with "/".
QString UserLanguageFolder(const QString& appName);

// The language as the program starts: the one stored under "language" (also one without
// text) when it differs from the start language, and the user's folder first in the
// search list. Returns the process-wide translator.
TCorvaneTranslator& UseStoredLanguage(TStorage& settings);

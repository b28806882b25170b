#pragma once

#include <QString>

// What `ravelle --help` and `ravelle --version` print. The output formats and the statement
// files come from their tables. The manual page (data/ravelle.1.in) says the same at length;
// tests/install checks that the two agree, and that both name every format.
QString HelpText();

// The program's name and its version text, e.g. "ravelle 3.0.0.2-tag".
QString VersionText(const QString& version);

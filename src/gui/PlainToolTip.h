#pragma once

#include <QString>

// A tooltip shows a text that looks like markup as markup. Texts from files (payees, memos,
// file names) are shown as they stand: such a text is handed over escaped.
QString PlainToolTip(const QString& text);

#pragma once

#include <QString>

class QLabel;
class QWidget;

// Texts from files (payees, memos, file names), from language files and from servers are
// shown as they stand, never as markup: markup could draw anything and load images from the
// disk.

// A tooltip shows a text that looks like markup as markup: such a text is handed over
// escaped.
QString PlainToolTip(const QString& text);

// A label that shows its text as it stands.
QLabel* PlainLabel(const QString& text, QWidget* parent);

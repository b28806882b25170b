#pragma once

#include <QString>

class TItemListModel;

// Writes the checked transactions of the list as a QIF file: an !Account block before each
// account's records when there are several, !Type: from the account's kind, dates as
// MM/DD/YYYY and amounts with a full stop; a split part is written inside its parent as S, E
// and $ lines. Whole or not at all. True when the file was written; otherwise failure holds
// the system's reason.
bool SaveQifFile(const QString& fileName, const TItemListModel& list, QString& failure);

#pragma once

#include <QString>
#include <QStringList>

class TItemListModel;

// Writes the checked transactions of the list as an OFX 1.02 file (SGML with every element
// closed, UTF-8): one statement per bank or credit-card account, with its number, type,
// currency, dates, ledger balance and transactions. Investment accounts are not written: their
// numbers come back in leftOut. Whole or not at all. True when the file was written;
// otherwise failure holds the system's reason.
bool SaveOfxFile(const QString& fileName, const TItemListModel& list, QString& failure,
                 QStringList& leftOut);

#pragma once

#include <QHash>
#include <QString>

class TParsedTransaction;

// The ID that a written transaction goes by: the file's own (the OFX FITID), or, for a
// transaction without one, one derived from its account, date, amount and payee and from
// how many such transactions came before it. Converting the same file twice gives the same
// IDs, so that a program that imports both recognises what it already has.
class TTransactionIds
{
public:
    // Call in the order the transactions are written.
    QString IdOf(const TParsedTransaction& T, const QString& accountID);

private:
    // Occurrences so far, by the first bytes of each derived ID's digest.
    QHash<quint64, int> FSeen;
};

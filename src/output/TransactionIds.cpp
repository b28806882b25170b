/*
 * Gives a transaction its own reference as ID or, failing that, a digest of its key fields,
 * numbered when the same digest comes again.
 */
#include "output/TransactionIds.h"

#include "model/ParsedTransaction.h"
#include "output/ExportValues.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// 16 hexadecimal digits tell a million transactions apart with room to spare.
constexpr int DigestBytes = 8;

QByteArray Digest(const TParsedTransaction& T, const QString& accountID)
{
    QString key = accountID;
    // The separator keeps neighbouring fields from running together into the same key.
    key += u'\x1F';
    AppendIsoDate(key, T.Date());
    key += u'\x1F';
    AppendMoney(key, T.Amount());
    key += u'\x1F';
    key += T.Payee();
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).left(DigestBytes);
}

} // namespace

QString TTransactionIds::IdOf(const TParsedTransaction& T, const QString& accountID)
{
    if (!T.Reference().isEmpty())
        return T.Reference();
    const QByteArray digest = Digest(T, accountID);
    // A digest not yet seen counts from 0: the first ID has no suffix, the second ends in "-2".
    const int earlier = FSeen[qFromBigEndian<quint64>(digest.constData())]++;
    QString id = QString::fromLatin1(digest.toHex()).toUpper();
    if (earlier > 0)
        id += u'-' + QString::number(earlier + 1);
    return id;
}

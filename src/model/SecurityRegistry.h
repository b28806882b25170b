#pragma once

#include <QString>
#include <QStringList>

// A security as listed in a statement file. Transactions copy its texts.
class TSecurity
{
public:
    QString ID;
    QString TypeID;
    QString Name;
    QString Ticker;
};

// The process-wide table of securities. It only grows while the program runs, so a
// security listed in one file is known for every file read after it.
namespace SecurityRegistry {

// False until the first security is registered.
bool Exists();
// Key lookup ignores letter case; nullptr when nothing is registered under the key.
const TSecurity* Find(const QString& key);
int Count();
// The key as lookups compare it (letter case folded).
QString FoldedKey(const QString& key);
// Every registration notes its folded key, so that a caller can look again at just the keys
// registered or changed since it last looked: the number of notes so far, and the keys
// noted from note number `from` on.
qsizetype ChangeCount();
QStringList ChangedKeysSince(qsizetype from);

} // namespace SecurityRegistry

// Registers a security listed with an identifier; its key is "KIND:IDENTIFIER".
void AddSecurityById(const QString& ID, const QString& TypeID, const QString& Name,
                     const QString& Ticker);
// Registers a security listed by name; its key is the trimmed, upper-cased name.
void AddSecurityByName(const QString& Name, const QString& Ticker, const QString& TypeID);

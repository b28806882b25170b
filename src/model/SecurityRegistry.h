#pragma once

#include <QString>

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

} // namespace SecurityRegistry

// Registers a security listed with an identifier; its key is "KIND:IDENTIFIER".
void AddSecurityById(const QString& ID, const QString& TypeID, const QString& Name,
                     const QString& Ticker);
// Registers a security listed by name; its key is the trimmed, upper-cased name.
void AddSecurityByName(const QString& Name, const QString& Ticker, const QString& TypeID);


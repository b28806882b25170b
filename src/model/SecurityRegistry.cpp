/*
 * Keeps the securities in one process-wide table that the first registration creates; until then
 * lookups and counts answer as for an empty table. Both Add functions build a key, look it up,
 * append a security if none is found, then overwrite its texts and note the folded key. The vector
 * owns the securities, while the hash refers to them by plain pointer.
 */
#include "model/SecurityRegistry.h"

#include "platform/TextRules.h"

#include <QHash>

#include <memory>
#include <vector>

namespace {

struct TRegistry
{
    // Held by pointer so that a growing vector leaves the securities where they are: ByKey and the
    // pointers returned by Find rely on that.
    std::vector<std::unique_ptr<TSecurity>> Securities; // in registration order
    QHash<QString, TSecurity*> ByKey;                   // keys case-folded
    QStringList ChangedKeys;                            // folded, one per registration
};

std::unique_ptr<TRegistry>& RegistryHolder()
{
    static std::unique_ptr<TRegistry> registry;
    return registry;
}

TRegistry& EnsureRegistry()
{
    auto& registry = RegistryHolder();
    if (!registry)
        registry = std::make_unique<TRegistry>();
    return *registry;
}

TSecurity* FindOrNull(const QString& key)
{
    const auto& registry = RegistryHolder();
    return registry ? registry->ByKey.value(SecurityRegistry::FoldedKey(key)) : nullptr;
}

// Appends a security under key; its ID is its position, counted from idBase.
TSecurity* Append(const QString& key, int idBase)
{
    TRegistry& registry = EnsureRegistry();
    auto security = std::make_unique<TSecurity>();
    // Taken before the push_back below: with two securities present, the third gets "2" from base
    // 0 and "3" from base 1.
    security->ID = QString::number(int(registry.Securities.size()) + idBase);
    TSecurity* added = security.get();
    registry.Securities.push_back(std::move(security));
    registry.ByKey.insert(SecurityRegistry::FoldedKey(key), added);
    return added;
}

} // namespace

bool SecurityRegistry::Exists()
{
    return RegistryHolder() != nullptr;
}

const TSecurity* SecurityRegistry::Find(const QString& key)
{
    return FindOrNull(key);
}

QString SecurityRegistry::FoldedKey(const QString& key)
{
    return key.toCaseFolded();
}

qsizetype SecurityRegistry::ChangeCount()
{
    return Exists() ? RegistryHolder()->ChangedKeys.size() : 0;
}

QStringList SecurityRegistry::ChangedKeysSince(qsizetype from)
{
    return Exists() ? RegistryHolder()->ChangedKeys.mid(from) : QStringList();
}

int SecurityRegistry::Count()
{
    return Exists() ? int(RegistryHolder()->Securities.size()) : 0;
}

void AddSecurityById(const QString& ID, const QString& TypeID, const QString& Name,
                     const QString& Ticker)
{
    const QString kind = TypeID.isEmpty() ? u"INTERNAL"_qs : TypeID;
    // TypeID "cusip" with ID "12A" gives "CUSIP:12A", stored and looked up as "cusip:12a".
    const QString key = AsciiUpper(kind) + u':' + ID;
    TSecurity* security = FindOrNull(key);
    if (!security) {
        security = Append(key, 0);
        security->TypeID = kind;
    }
    security->Name = Name;
    security->Ticker = Ticker;
    // Noted for a repeated key as well, because its texts may have just changed.
    EnsureRegistry().ChangedKeys.append(SecurityRegistry::FoldedKey(key));
}

void AddSecurityByName(const QString& Name, const QString& Ticker, const QString& TypeID)
{
    const QString key = AsciiUpper(TrimBlank(Name));
    TSecurity* security = FindOrNull(key);
    if (!security) {
        security = Append(key, 1);
        security->TypeID = u"INTERNAL"_qs;
    }
    security->Name = Name;
    // An empty ticker leaves the one registered earlier, whereas AddSecurityById replaces it.
    if (!Ticker.isEmpty())
        security->Ticker = Ticker;
    security->TypeID = TypeID;
    EnsureRegistry().ChangedKeys.append(SecurityRegistry::FoldedKey(key));
}

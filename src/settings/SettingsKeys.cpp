/*
 * Maps typed settings keys to the store's calls: the key's value type picks the overload, and
 * reads given no current value fall back on the key's default.
 */
#include "settings/SettingsKeys.h"

bool ReadSetting(const TStorage& storage, const TSettingKey<bool>& key)
{
    return storage.ReadBoolean(key.Name, key.Default);
}

int ReadSetting(const TStorage& storage, const TSettingKey<int>& key)
{
    return ReadSetting(storage, key, key.Default);
}

QString ReadSetting(const TStorage& storage, const TSettingKey<QStringView>& key)
{
    return ReadSetting(storage, key, key.Default.toString());
}

QStringList ReadSetting(const TStorage& storage, const TSettingKey<QStringList>& key)
{
    QStringList list = key.Default;
    // ReadStringList clears the list even when the key is absent, so without this check the
    // default would be lost.
    if (storage.ValueStored(key.Name))
        storage.ReadStringList(key.Name, list);
    return list;
}

int ReadSetting(const TStorage& storage, const TSettingKey<int>& key, int current)
{
    return storage.ReadInteger(key.Name, current);
}

QString ReadSetting(const TStorage& storage, const TSettingKey<QStringView>& key,
                    const QString& current)
{
    // A key stored with an empty value gives an empty string, not current.
    return storage.ReadString(key.Name, current);
}

void WriteSetting(TStorage& storage, const TSettingKey<bool>& key, bool value)
{
    storage.WriteBoolean(key.Name, value);
}

void WriteSetting(TStorage& storage, const TSettingKey<int>& key, int value)
{
    storage.WriteInteger(key.Name, value);
}

void WriteSetting(TStorage& storage, const TSettingKey<QStringView>& key, const QString& value)
{
    storage.WriteString(key.Name, value);
}

void WriteSetting(TStorage& storage, const TSettingKey<QStringList>& key, const QStringList& value)
{
    // An empty list removes the count key, so the next read gives the default list.
    storage.WriteStringList(key.Name, value);
}

int ReadInputDateFormat(const TStorage& storage, int systemOrder)
{
    // A stored -1 also ends as systemOrder.
    constexpr int Unreadable = -1;
    int order = ReadSetting(storage, SettingsKey::InputDateFormat, Unreadable);
    if (order == Unreadable)
        order = systemOrder;
    // A stored 7 gives 0, not systemOrder.
    return order >= 0 && order <= 2 ? order : 0;
}

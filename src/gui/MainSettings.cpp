#include "gui/MainSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

namespace {

// A stored list replaces the built-in one; an empty stored format keeps the default.
void ReadFormat(const TStorage& storage, QStringView listKey, QStringList& list,
                QStringView formatKey, QString& format)
{
    if (storage.ValueStored(listKey))
        storage.ReadStringList(listKey, list);
    const QString stored = storage.ReadString(formatKey, QString());
    if (!stored.isEmpty())
        format = stored;
}

} // namespace

void TMainSettings::Read(const TStorage& storage, int systemDateOrder)
{
    LoadPath = storage.ReadString(SettingsKey::LoadPath, QString());
    SavePath = storage.ReadString(SettingsKey::SavePath, QString());
    QIFDateFormat = ReadInputDateFormat(storage, systemDateOrder);
    CurrencyFormats = SettingsDefault::CurrencyFormats();
    CurrencyFormat = SettingsDefault::CurrencyFormat.toString();
    ReadFormat(storage, SettingsKey::CurrencyFormatList, CurrencyFormats,
               SettingsKey::CurrencyFormat, CurrencyFormat);
    SharesFormats = SettingsDefault::SharesFormats();
    SharesFormat = SettingsDefault::SharesFormat.toString();
    ReadFormat(storage, SettingsKey::SharesFormatList, SharesFormats, SettingsKey::SharesFormat,
               SharesFormat);
    DateFormats = SettingsDefault::DateFormats();
    DateFormat = SettingsDefault::DateFormat.toString();
    ReadFormat(storage, SettingsKey::DateFormatList, DateFormats, SettingsKey::DateFormat,
               DateFormat);
    OpenAfterSave = storage.ReadBoolean(SettingsKey::OpenAfterSave, SettingsDefault::OpenAfterSave);
    CleanForQuotes = storage.ReadBoolean(SettingsKey::CleanForQuotes, CleanForQuotes);
    FixReferences = storage.ReadBoolean(SettingsKey::FixReferences, FixReferences);
    CsvFormulaGuard = storage.ReadBoolean(SettingsKey::CsvFormulaGuard, SettingsDefault::CsvFormulaGuard);
}

QRect TMainSettings::ReadBounds(const TStorage& storage, const QRect& current)
{
    const int top = storage.ReadInteger(SettingsKey::FormTop, current.top());
    const int left = storage.ReadInteger(SettingsKey::FormLeft, current.left());
    const int width = storage.ReadInteger(SettingsKey::FormWidth, current.width());
    const int height = storage.ReadInteger(SettingsKey::FormHeight, current.height());
    return {left, top, width, height};
}

void TMainSettings::Write(TStorage& storage, const QRect& bounds, bool maximized) const
{
    storage.WriteString(SettingsKey::LoadPath, LoadPath);
    storage.WriteString(SettingsKey::SavePath, SavePath);
    storage.WriteInteger(SettingsKey::InputDateFormat, QIFDateFormat);
    storage.WriteStringList(SettingsKey::CurrencyFormatList, CurrencyFormats);
    storage.WriteString(SettingsKey::CurrencyFormat, CurrencyFormat);
    storage.WriteStringList(SettingsKey::SharesFormatList, SharesFormats);
    storage.WriteString(SettingsKey::SharesFormat, SharesFormat);
    storage.WriteStringList(SettingsKey::DateFormatList, DateFormats);
    storage.WriteString(SettingsKey::DateFormat, DateFormat);
    storage.WriteBoolean(SettingsKey::OpenAfterSave, OpenAfterSave);
    storage.WriteBoolean(SettingsKey::CleanForQuotes, CleanForQuotes);
    storage.WriteBoolean(SettingsKey::FixReferences, FixReferences);
    storage.WriteInteger(SettingsKey::FormTop, bounds.top());
    storage.WriteInteger(SettingsKey::FormLeft, bounds.left());
    storage.WriteInteger(SettingsKey::FormWidth, bounds.width());
    storage.WriteInteger(SettingsKey::FormHeight, bounds.height());
    storage.WriteBoolean(SettingsKey::Maximized, maximized);
}

#include "output/ConversionSettings.h"

#include "presentation/ColumnChoice.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

namespace {

QString ReadFormat(const TStorage& storage, const TSettingKey<QStringView>& key)
{
    const QString stored = ReadSetting(storage, key);
    return stored.isEmpty() ? key.Default.toString() : stored;
}

} // namespace

TConversionSettings ReadConversionSettings(const TStorage& storage)
{
    QStringList unknown;
    return {.Formats = {.Currency = ReadFormat(storage, SettingsKey::CurrencyFormat),
                        .Shares = ReadFormat(storage, SettingsKey::SharesFormat),
                        .Date = ReadFormat(storage, SettingsKey::DateFormat)},
            .Table = {.AddRToReferences = ReadSetting(storage, SettingsKey::FixReferences),
                      .FormulaGuard = ReadSetting(storage, SettingsKey::CsvFormulaGuard),
                      .CleanForQuotes = ReadSetting(storage, SettingsKey::CleanForQuotes),
                      .ByteOrderMark = ReadSetting(storage, SettingsKey::CsvBom),
                      .Columns = WithFirstColumnFirst(TransactionColumnsNamed(
                          ReadSetting(storage, SettingsKey::TransactionColumns)
                              .split(u',', Qt::SkipEmptyParts),
                          unknown))}};
}

void ApplyDisplayFormats(TColumnSets& columns, const TDisplayFormats& formats)
{
    columns.ChooseFormats({.Currency = SettingsKey::CurrencyFormat.Default.toString(),
                           .Shares = SettingsKey::SharesFormat.Default.toString(),
                           .Date = SettingsKey::DateFormat.Default.toString()});
    columns.ChooseFormats(formats);
    columns.ApplyChosenFormats();
}

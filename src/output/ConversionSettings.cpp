/*
 * Moves the conversion choices between the settings storage and the structures that loading and
 * writing use. Read fills those structures, LoadRequest hands on the choices that concern reading
 * files, and Write stores the choices back, apart from the formula guard and the byte order mark.
 * ApplyDisplayFormats is a step of its own: Read does not touch the column sets.
 */
#include "output/ConversionSettings.h"

#include "presentation/ColumnChoice.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

namespace {

QString ReadFormat(const TStorage& storage, const TSettingKey<QStringView>& key)
{
    const QString stored = ReadSetting(storage, key);
    // Write stores a format as it stands, so one that was emptied comes back as the default at the
    // next Read.
    return stored.isEmpty() ? key.Default.toString() : stored;
}

TColumnChoice ReadTransactionColumns(const TStorage& storage)
{
    // Filled by the lookup and then dropped: names that match no column are not reported from
    // here.
    QStringList unknown;
    return WithFirstColumnFirst(TransactionColumnsNamed(
        ReadSetting(storage, SettingsKey::TransactionColumns).split(u',', Qt::SkipEmptyParts),
        unknown));
}

} // namespace

void TConversionSettings::Read(const TStorage& storage, int systemDateOrder)
{
    QifDateOrder = ReadInputDateFormat(storage, systemDateOrder);
    QifDateOrderForWholeFile = ReadSetting(storage, SettingsKey::QifDateWholeFile);
    SplitAmounts = ReadSetting(storage, SettingsKey::SplitAmounts);
    SkipRepeats = ReadSetting(storage, SettingsKey::SkipDuplicates);
    Formats = {.Currency = ReadFormat(storage, SettingsKey::CurrencyFormat),
               .Shares = ReadFormat(storage, SettingsKey::SharesFormat),
               .Date = ReadFormat(storage, SettingsKey::DateFormat)};
    // Assigned as a whole, so an option not named here, such as FirstRowColumnNames, returns to
    // its own default whatever it held before.
    Table = {.AddRToReferences = ReadSetting(storage, SettingsKey::FixReferences),
             .FormulaGuard = ReadSetting(storage, SettingsKey::CsvFormulaGuard),
             .CleanForQuotes = ReadSetting(storage, SettingsKey::CleanForQuotes),
             .ByteOrderMark = ReadSetting(storage, SettingsKey::CsvBom),
             .Columns = ReadTransactionColumns(storage)};
}

void TConversionSettings::Write(TStorage& storage) const
{
    WriteSetting(storage, SettingsKey::InputDateFormat, QifDateOrder);
    WriteSetting(storage, SettingsKey::QifDateWholeFile, QifDateOrderForWholeFile);
    WriteSetting(storage, SettingsKey::SplitAmounts, SplitAmounts);
    WriteSetting(storage, SettingsKey::SkipDuplicates, SkipRepeats);
    WriteSetting(storage, SettingsKey::CurrencyFormat, Formats.Currency);
    WriteSetting(storage, SettingsKey::SharesFormat, Formats.Shares);
    WriteSetting(storage, SettingsKey::DateFormat, Formats.Date);
    WriteSetting(storage, SettingsKey::CleanForQuotes, Table.CleanForQuotes);
    WriteSetting(storage, SettingsKey::FixReferences, Table.AddRToReferences);
    QStringList shown;
    // The names are joined in the chosen order, and Read splits them at commas, so a header must
    // not contain one.
    for (int column : Table.Columns)
        shown.append(TColumnSets::EnglishHeader(TColumnSet::Transactions, column));
    WriteSetting(storage, SettingsKey::TransactionColumns, shown.join(u','));
}

TLoadRequest TConversionSettings::LoadRequest() const
{
    return {.QifDateOrder = QifDateOrder,
            .QifDateOrderForWholeFile = QifDateOrderForWholeFile,
            .SplitAmounts = SplitAmounts,
            .SkipRepeats = SkipRepeats};
}

void ApplyDisplayFormats(TColumnSets& columns, const TDisplayFormats& formats)
{
    // The defaults go in first, so that a format turned down in the second call falls back to its
    // default and not to one chosen earlier. Nothing is applied until both choices are made.
    columns.ChooseFormats({.Currency = SettingsKey::CurrencyFormat.Default.toString(),
                           .Shares = SettingsKey::SharesFormat.Default.toString(),
                           .Date = SettingsKey::DateFormat.Default.toString()});
    columns.ChooseFormats(formats);
    columns.ApplyChosenFormats();
}

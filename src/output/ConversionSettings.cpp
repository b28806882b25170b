#include "output/ConversionSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

void TConversionSettings::Read(const TStorage& storage, int systemDateOrder)
{
    QifDateOrder = ReadInputDateFormat(storage, systemDateOrder);
    QifDateOrderForWholeFile = ReadSetting(storage, SettingsKey::QifDateWholeFile);
    SplitAmounts = ReadSetting(storage, SettingsKey::SplitAmounts);
    SkipRepeats = ReadSetting(storage, SettingsKey::SkipDuplicates);
    AddRToReferences = ReadSetting(storage, SettingsKey::FixReferences);
    CleanForQuotes = ReadSetting(storage, SettingsKey::CleanForQuotes);
    FormulaGuard = ReadSetting(storage, SettingsKey::CsvFormulaGuard);
    ByteOrderMark = ReadSetting(storage, SettingsKey::CsvBom);
}

void TConversionSettings::Write(TStorage& storage) const
{
    WriteSetting(storage, SettingsKey::InputDateFormat, QifDateOrder);
    WriteSetting(storage, SettingsKey::CleanForQuotes, CleanForQuotes);
    WriteSetting(storage, SettingsKey::FixReferences, AddRToReferences);
    WriteSetting(storage, SettingsKey::QifDateWholeFile, QifDateOrderForWholeFile);
    WriteSetting(storage, SettingsKey::SplitAmounts, SplitAmounts);
    WriteSetting(storage, SettingsKey::SkipDuplicates, SkipRepeats);
}

TLoadRequest TConversionSettings::LoadRequest() const
{
    return {.QifDateOrder = QifDateOrder,
            .QifDateOrderForWholeFile = QifDateOrderForWholeFile,
            .SplitAmounts = SplitAmounts,
            .SkipRepeats = SkipRepeats};
}

TTableOptions TConversionSettings::TableOptions(TConverter converter,
                                                const TColumnChoice& columns) const
{
    return {.AddRToReferences = AddRToReferences,
            .FormulaGuard = FormulaGuard,
            .CleanForQuotes = converter == TConverter::CommandLine && CleanForQuotes,
            .ByteOrderMark = ByteOrderMark,
            .Columns = columns};
}

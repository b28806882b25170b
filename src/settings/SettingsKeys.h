#pragma once

#include "settings/Storage.h"

#include <QStringList>
#include <QStringView>

// A key of the application store (section "main") with the type of its value and the value
// in force when the key is absent or unreadable. Names are compared without regard to
// letter case; their spelling here is the one written into new files. The typed reads and
// writes below go through the store's calls for that type; the key also converts to its
// name for the store's own calls.
template <typename T>
struct TSettingKey
{
    QStringView Name;
    T Default = {};

    constexpr operator QStringView() const { return Name; }
};

namespace SettingsKey {
// The day of the first run as a whole day number; absent (empty) on a first run.
inline constexpr TSettingKey<QStringView> Installed{u"installed"};
// 0: the first run sends no install report.
inline constexpr TSettingKey<bool> InstallReport{u"installreport", true};
// The user-interface language in the translator's naming; the translator's current
// language when absent (given to the read).
inline constexpr TSettingKey<QStringView> Language{u"language"};
inline constexpr TSettingKey<QStringView> LoadPath{u"loadpath"};
inline constexpr TSettingKey<QStringView> SavePath{u"savepath"};
// The QIF date order: 0 "MM/DD/YYYY", 1 "DD/MM/YYYY", 2 "YYYY/MM/DD"; the system's order
// when absent (ReadInputDateFormat).
inline constexpr TSettingKey<int> InputDateFormat{u"inputdateformat"};
// The formats offered, and the one in force; an empty stored format keeps the default.
inline const TSettingKey<QStringList> CurrencyFormatList{
    u"CurrencyFormatList",
    {u"0.00;-0.00"_qs, u"0.00;(0.00)"_qs, u"#.00;-#.00"_qs, u",0.00;,0.00"_qs, u",#.00;,#.00"_qs,
     u"0;-0"_qs, u"#;-#"_qs}};
inline constexpr TSettingKey<QStringView> CurrencyFormat{u"CurrencyFormat", u"0.00;-0.00"};
inline const TSettingKey<QStringList> SharesFormatList{
    u"SharesFormatList",
    {u"0.0000;-0.0000"_qs, u"0.0000;(0.0000)"_qs, u"#.0000;-#.0000"_qs, u",0.0000;,0.0000"_qs,
     u",#.0000;,#.0000"_qs, u"0;-0"_qs, u"#;-#"_qs}};
inline constexpr TSettingKey<QStringView> SharesFormat{u"SharesFormat", u"0.0000;-0.0000"};
inline const TSettingKey<QStringList> DateFormatList{u"DateFormatList",
                                                     {u"YYYY-MM-DD"_qs, u"#YYYY-MM-DD#"_qs}};
inline constexpr TSettingKey<QStringView> DateFormat{u"DateFormat", u"YYYY-MM-DD"};
inline constexpr TSettingKey<bool> OpenAfterSave{u"OpenAfterSave", true};
inline constexpr TSettingKey<bool> CleanForQuotes{u"cleanforquotes", false};
inline constexpr TSettingKey<bool> FixReferences{u"fixreferences", false};
// 1: text cells of CSV files that would run as spreadsheet formulas get an apostrophe.
inline constexpr TSettingKey<bool> CsvFormulaGuard{u"csvformulaguard", true};
// 1: CSV files start with a UTF-8 byte-order mark.
inline constexpr TSettingKey<bool> CsvBom{u"csvbom", false};
// 1: a QIF file is read in the one date order that reads every one of its dates, when the
// chosen order does not; without such an order, date by date. On by default: a file whose
// dates are day first (25/01/2018) must not have its 02/01/2018 read as February.
inline constexpr TSettingKey<bool> QifDateWholeFile{u"qifdatewholefile", true};
// 1: a split part shows its own amount in the Amount cell (In, Out and Balance stay blank).
inline constexpr TSettingKey<bool> SplitAmounts{u"splitamounts", false};
// 1: in the window, transactions that repeat those of an earlier load arrive unchecked, so
// that a conversion leaves them out; they are marked either way.
inline constexpr TSettingKey<bool> SkipDuplicates{u"skipduplicates", true};
// The transaction columns the window shows, and so its CSV files and workbooks write: their
// English headers in the order shown, separated by commas. Absent or empty: every column.
inline constexpr TSettingKey<QStringView> TransactionColumns{u"transactioncolumns"};
// The window's place and size; the window's own when absent (given to the read).
inline constexpr TSettingKey<int> FormTop{u"formtop"};
inline constexpr TSettingKey<int> FormLeft{u"formleft"};
inline constexpr TSettingKey<int> FormWidth{u"formwidth"};
inline constexpr TSettingKey<int> FormHeight{u"formheight"};
// Written at close; start-up does not restore a maximized window.
inline constexpr TSettingKey<bool> Maximized{u"Maximized", false};
} // namespace SettingsKey

bool ReadSetting(const TStorage& storage, const TSettingKey<bool>& key);
int ReadSetting(const TStorage& storage, const TSettingKey<int>& key);
QString ReadSetting(const TStorage& storage, const TSettingKey<QStringView>& key);
// The stored list, or the default list when none is stored.
QStringList ReadSetting(const TStorage& storage, const TSettingKey<QStringList>& key);
// For keys whose default depends on the moment (the window's place, the current language).
int ReadSetting(const TStorage& storage, const TSettingKey<int>& key, int current);
QString ReadSetting(const TStorage& storage, const TSettingKey<QStringView>& key,
                    const QString& current);

void WriteSetting(TStorage& storage, const TSettingKey<bool>& key, bool value);
void WriteSetting(TStorage& storage, const TSettingKey<int>& key, int value);
void WriteSetting(TStorage& storage, const TSettingKey<QStringView>& key, const QString& value);
void WriteSetting(TStorage& storage, const TSettingKey<QStringList>& key, const QStringList& value);

// The stored QIF date order: absent or unreadable gives systemOrder, the order that matches
// the system's short date format; any value outside 0 to 2 then becomes 0.
int ReadInputDateFormat(const TStorage& storage, int systemOrder);

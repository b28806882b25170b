#pragma once

#include <QStringList>
#include <QStringView>

class TStorage;

// The keys of the application store, all in its section "main". Names are compared without
// regard to letter case; their spelling here is the one written into new files.
namespace SettingsKey {
// The day of the first run as a whole day number; absent on a first run.
inline constexpr QStringView Installed = u"installed";
// The user-interface language in the translator's naming.
inline constexpr QStringView Language = u"language";
inline constexpr QStringView LoadPath = u"loadpath";
inline constexpr QStringView SavePath = u"savepath";
// The QIF date order: 0 "MM/DD/YYYY", 1 "DD/MM/YYYY", 2 "YYYY/MM/DD".
inline constexpr QStringView InputDateFormat = u"inputdateformat";
inline constexpr QStringView CurrencyFormatList = u"CurrencyFormatList";
inline constexpr QStringView CurrencyFormat = u"CurrencyFormat";
inline constexpr QStringView SharesFormatList = u"SharesFormatList";
inline constexpr QStringView SharesFormat = u"SharesFormat";
inline constexpr QStringView DateFormatList = u"DateFormatList";
inline constexpr QStringView DateFormat = u"DateFormat";
inline constexpr QStringView OpenAfterSave = u"OpenAfterSave";
inline constexpr QStringView CleanForQuotes = u"cleanforquotes";
inline constexpr QStringView FixReferences = u"fixreferences";
// 1: text cells of CSV files that would run as spreadsheet formulas get an apostrophe.
inline constexpr QStringView CsvFormulaGuard = u"csvformulaguard";
// 1: a QIF file is read in the one date order that reads every one of its dates, when the
// chosen order does not; without such an order, date by date.
inline constexpr QStringView QifDateWholeFile = u"qifdatewholefile";
// 1: a split part shows its own amount in the Amount cell (In, Out and Balance stay blank).
inline constexpr QStringView SplitAmounts = u"splitamounts";
inline constexpr QStringView FormTop = u"formtop";
inline constexpr QStringView FormLeft = u"formleft";
inline constexpr QStringView FormWidth = u"formwidth";
inline constexpr QStringView FormHeight = u"formheight";
// Written at close; start-up does not restore a maximized window.
inline constexpr QStringView Maximized = u"Maximized";
} // namespace SettingsKey

// The values in force when a key is absent. An empty stored format also keeps the default.
// The window's own position and size, and the translator's current language, are the
// defaults of the keys not listed here.
namespace SettingsDefault {
inline constexpr QStringView CurrencyFormat = u"0.00;-0.00";
inline constexpr QStringView SharesFormat = u"0.0000;-0.0000";
inline constexpr QStringView DateFormat = u"YYYY-MM-DD";
inline constexpr bool OpenAfterSave = true;
inline constexpr bool CleanForQuotes = false;
inline constexpr bool FixReferences = false;
inline constexpr bool CsvFormulaGuard = true;
inline constexpr bool QifDateWholeFile = false;
inline constexpr bool SplitAmounts = false;

// The formats offered before a stored list replaces them.
QStringList CurrencyFormats();
QStringList SharesFormats();
QStringList DateFormats();
} // namespace SettingsDefault

// The stored QIF date order: absent or unreadable gives systemOrder, the order that matches
// the system's short date format; any value outside 0 to 2 then becomes 0.
int ReadInputDateFormat(const TStorage& storage, int systemOrder);

#pragma once

#include <QString>
#include <QStringView>

// The messages that the layers below the windows show the user, each under its section and
// number in the language files, with its built-in English text. Modules ask for a text
// here and never spell it themselves; the translator puts the current language's texts in
// with SetUserText. (The windows' own texts live with the windows.)
enum class TUserText : quint8 {
    CannotOpenFile, // TfmMain 10049
    NoTransactions, // TfmMain 10027
    CannotSave,     // TfmMain 10063
    // Why a file cannot be replaced safely; %1 names the folder.
    FolderNotWritable, // TfmMain 10353
    // A file written without the accounts that its format cannot hold; %1 names them.
    InvestmentAccountsLeftOut, // TfmMain 10349
    // A file written without %1 transactions that have no date, which its format needs.
    UndatedLeftOut, // TfmMain 10361
    // A file written with %1 texts cut or changed to fit its format.
    TextsFitted, // TfmMain 10360
    // The statement report's own words; its column captions are the lists' headers. %1 and %2
    // stand for what the report fills in ("Page %1 of %2").
    ReportTitle,         // TfmMain 10015
    ReportAccount,       // TfmMain 10390
    ReportCount,         // TfmMain 10320
    ReportTotal,         // TfmMain 10321
    ReportCurrencyTotal, // TfmMain 10322
    ReportPages,         // TfmMain 10323
    // A row that repeats one of an earlier file; %1 is that file's name.
    RepeatSameId,             // TfmMain 10331
    RepeatSameDayAmountPayee, // TfmMain 10332
    // A row with the transaction ID of one of an earlier file but another day or amount:
    // %1 is that file's name, %2 and %3 the day and the amount there.
    ChangedSameId, // TfmMain 10350
    // An ISO 20022 (camt) file that cannot be read: %1 names the file, %2 says why with one of
    // the reasons after it (%1 of a reason is its line, or the deepest nesting allowed; %2 of
    // the broken XML's reason the XML reader's words).
    CamtRefused,      // TfmMain 10415
    CamtNoStatement,  // TfmMain 10416
    CamtDeclarations, // TfmMain 10417
    CamtTooDeep,      // TfmMain 10418
    CamtBrokenXml,    // TfmMain 10419
    CamtTruncated,    // TfmMain 10420
};

// The text in the current language, or the built-in English one.
QString UserText(TUserText text);
// The same by section and number; empty when no text of the table has that key.
QString UserText(QStringView section, quint16 number);

// The translator's way in: value becomes the text with that section and number (names of
// sections compared without regard to letter case); an empty value brings back the English
// text. Returns false when no text of the table has that key.
bool SetUserText(QStringView section, quint16 number, const QString& value);
// Every text back to English.
void ResetUserTexts();

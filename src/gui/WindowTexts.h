#pragma once

#include <QString>

// The user-visible texts of the windows, by their key in the language file (10003 to 10352
// in section "TfmMain", 14001 to 14003 in "TfmImportLoading"), with the built-in English.
// Every text a window shows comes from here, so that a language switch has one place to
// fill.
enum class TWindowText : quint16 {
    Browse = 10003,
    QifDates = 10007,
    Convert = 10008,
    SelectAll = 10011,
    CopyToClipboard = 10014,
    Transactions = 10015,
    Source = 10016,
    File = 10029,
    Load = 10030,
    ConvertMenu = 10031,
    Exit = 10032,
    Edit = 10033,
    CopyToClipboardMenu = 10034,
    SettingsMenu = 10035,
    Language = 10036,
    AddEditTranslation = 10037,
    Help = 10038,
    About = 10039,
    OnlineHelp = 10040,
    OpenDialogTitle = 10043,
    SaveDialogTitle = 10044,
    UpToDate = 10045,
    CheckForUpdates = 10046,
    UpdatesNotAvailable = 10047,
    SubmitTranslation = 10048,
    SettingsPage = 10054,
    UndoLastLoad = 10059,
    AllFiles = 10066,
    OpenAfterSave = 10084,
    Print = 10085,
    Other = 10086,
    StatementFiles = 10087,
    QifDateWholeFile = 10088,
    SplitAmounts = 10089,
    Contents = 10300,
    Categories = 10301,
    Memorized = 10302,
    ConvertToPdf = 10324,
    LoadedFrom = 10325,
    LoadedFiles = 10326,
    RemoveFromTable = 10327,
    CopyRows = 10328,
    UpdateServerUnreachable = 10329,
    NoBrowser = 10330,
    RepeatedInLoad = 10333,
    SkipRepeats = 10334,
    AccountsPage = 10335,
    AccountFile = 10336,
    Account = 10337,
    AccountType = 10338,
    Currency = 10339,
    AccountRows = 10340,
    FirstDay = 10341,
    LastDay = 10342,
    OpeningBalance = 10343,
    ClosingBalance = 10344,
    LedgerBalance = 10345,
    Repeated = 10346,
    FirstDayShown = 10347,
    LastDayShown = 10348,
    Changed = 10351,
    ChangedInLoad = 10352,
    LoadingCaption = 14001,
    LoadingCancel = 14002,
    LoadedSoFar = 14003,
    // Texts of this program that no language file carries.

    NotAvailableYet = 60005,
    CopyToClipboardQuestion = 60006,
    AboutCaption = 60007,
    VersionPrefix = 60008,
    FilesNotFound = 60009,
    ReplaceFile = 60010,
};

QString WindowText(TWindowText key);
// Puts a language file's text in place of a key's text; a key without a window text is
// ignored. The texts stay until the next language gives others.
void TranslateWindowText(quint16 key, const QString& value);

/*
 * Supplies the window's texts by key: the English ones from a constant table, with a language's
 * replacements laid over them in a hash. WindowText needs the key in the table even when a
 * replacement exists, and TranslateWindowText accepts only keys found there, so the table decides
 * which texts there are. A replacement holds until the same key is set again, and a text already
 * handed out is a copy that does not follow the change.
 */
#include "gui/WindowTexts.h"

#include <QHash>

namespace {

struct TEntry
{
    TWindowText Key;
    // Ends with a null character, as QString::fromUtf16 without a length needs; the literal lives
    // as long as the program.
    const char16_t* English;
};

// The order is free, since EntryOf compares keys, but each TWindowText value that is asked for
// needs an entry. "&" marks the shortcut letter, and %1 and %2 are left for the caller to fill in
// with arg, so the numbers must fit its arguments: "%1 transactions from %2 files" with 12 and 3
// reads "12 transactions from 3 files".
constexpr TEntry Entries[] = {
    {TWindowText::Browse, u"Browse"},
    {TWindowText::QifDates, u"QIF Dates:"},
    {TWindowText::Convert, u"Convert"},
    {TWindowText::SelectAll, u"Select &All"},
    {TWindowText::CopyToClipboard, u"&Copy to Clipboard"},
    {TWindowText::Transactions, u"Transactions"},
    {TWindowText::Source, u"Source"},
    {TWindowText::File, u"&File"},
    {TWindowText::Load, u"&Load..."},
    {TWindowText::ConvertMenu, u"&Convert..."},
    {TWindowText::Exit, u"E&xit"},
    {TWindowText::Edit, u"&Edit"},
    {TWindowText::CopyToClipboardMenu, u"&Copy To Clipboard"},
    {TWindowText::SettingsMenu, u"&Settings"},
    {TWindowText::Language, u"&Language"},
    {TWindowText::AddEditTranslation, u"Add/Edit Translation..."},
    {TWindowText::Help, u"&Help"},
    {TWindowText::About, u"&About"},
    {TWindowText::OnlineHelp, u"Online &Help"},
    {TWindowText::OpenDialogTitle, u"Select a file with transactions"},
    {TWindowText::SaveDialogTitle, u"Save data to..."},
    {TWindowText::UpToDate, u"The application is up to date"},
    {TWindowText::CheckForUpdates, u"Check for &updates..."},
    {TWindowText::UpdatesNotAvailable, u"Updates are not available at this moment"},
    {TWindowText::SubmitTranslation, u"Submit selected translation"},
    {TWindowText::SettingsPage, u"Settings"},
    {TWindowText::UndoLastLoad, u"&Undo last load"},
    {TWindowText::AllFiles, u"All Files"},
    {TWindowText::OpenAfterSave, u"Open after conversion"},
    {TWindowText::QifDateWholeFile, u"Read all dates of a QIF file in one order"},
    {TWindowText::SplitAmounts, u"Show the amounts of split parts"},
    {TWindowText::Contents, u"Contents"},
    {TWindowText::Categories, u"Categories"},
    {TWindowText::Memorized, u"Memorized"},
    {TWindowText::LoadingCaption, u"Loading the file..."},
    {TWindowText::LoadingCancel, u"Cancel"},
    {TWindowText::LoadedSoFar, u"Loaded so far:"},
    {TWindowText::Other, u"Other"},
    {TWindowText::Print, u"&Print"},
    {TWindowText::ConvertToPdf, u"Con&vert to PDF"},
    {TWindowText::LoadedFrom, u"%1 transactions loaded from %2"},
    {TWindowText::LoadedFiles, u"Loaded &files"},
    {TWindowText::RemoveFromTable, u"Remove from the table"},
    {TWindowText::CopyRows, u"Copy &rows"},
    {TWindowText::UpdateServerUnreachable, u"Could not reach the update server: %1"},
    {TWindowText::NoBrowser, u"No web browser could be started to show %1"},
    {TWindowText::RepeatedInLoad, u"%1 of them repeat transactions loaded before"},
    {TWindowText::ChangedInLoad,
     u"%1 of them change transactions loaded before (same transaction ID)"},
    {TWindowText::SkipRepeats, u"Leave &out transactions that repeat earlier ones"},
    {TWindowText::AccountsPage, u"Accounts"},
    {TWindowText::AccountFile, u"File"},
    {TWindowText::Account, u"Account"},
    {TWindowText::AccountType, u"Type"},
    {TWindowText::Currency, u"Currency"},
    {TWindowText::AccountRows, u"Rows"},
    {TWindowText::FirstDay, u"First day"},
    {TWindowText::LastDay, u"Last day"},
    {TWindowText::OpeningBalance, u"Opening balance"},
    {TWindowText::ClosingBalance, u"Closing balance"},
    {TWindowText::LedgerBalance, u"Ledger balance"},
    {TWindowText::Repeated, u"Repeated"},
    {TWindowText::Changed, u"Changed"},
    {TWindowText::FirstDayShown, u"From:"},
    {TWindowText::LastDayShown, u"To:"},
    {TWindowText::StatementFiles, u"Statement files"},
    {TWindowText::NotADay, u"%1 is not a day: write it YYYY-MM-DD. Meanwhile every day shows."},
    {TWindowText::FirstDayAfterLast, u"From is after To. Meanwhile every day shows."},
    {TWindowText::NothingChecked, u"No row is checked, so there is nothing to convert."},
    {TWindowText::LoadedFromFiles, u"%1 transactions from %2 files"},
    {TWindowText::RepeatEarlier, u"%1 repeat earlier ones"},
    {TWindowText::TakenOutWith, u"%1 transactions taken out with %2"},
    {TWindowText::NotAvailableYet, u"This command is not available yet in this version."},
    {TWindowText::AboutCaption, u"About"},
    {TWindowText::VersionPrefix, u"Version "},
    {TWindowText::ReplaceFile, u"%1 already exists.\nDo you want to replace it?"},
    {TWindowText::FilesNotFound,
     u"No file was found under these names, so nothing of them is loaded:"},
};

// Takes a plain number, because a translation's key may match no TWindowText value; the table's
// keys are converted for the comparison, and null means there is no such text.
const TEntry* EntryOf(quint16 key)
{
    for (const TEntry& entry : Entries) {
        if (quint16(entry.Key) == key)
            return &entry;
    }
    return nullptr;
}

// The texts a language has replaced, by key.
QHash<quint16, QString>& TranslatedTexts()
{
    // Created at the first call and returned by reference, so that WindowText reads the same hash
    // that TranslateWindowText fills.
    static QHash<quint16, QString> texts;
    return texts;
}

} // namespace

QString WindowText(TWindowText key)
{
    const TEntry* entry = EntryOf(quint16(key));
    Q_ASSERT_X(entry, "WindowText", "a key without a text");
    // Q_ASSERT_X stops only builds with assertions on; in others an unknown key gives an empty
    // string.
    if (!entry)
        return {};
    // An empty replacement still counts as one and is returned; English is used only when the key
    // is not in the hash.
    return TranslatedTexts().value(quint16(key), QString::fromUtf16(entry->English));
}

// Other keys are passed over silently: 60000 and above, or a number without an entry. A second
// value for a key replaces the first.
void TranslateWindowText(quint16 key, const QString& value)
{
    // The program's own texts (keys from 60000) are not the language files' to change.
    if (key < 60000 && EntryOf(key))
        TranslatedTexts().insert(key, value);
}

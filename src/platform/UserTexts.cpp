/*
 * Keeps the built-in English messages in a constant table and the current language's texts in an
 * array of the same size beside it. A text has the same index in both, and that index is also its
 * enum value. Lookups by enum go straight to the slot, while those by section and number search
 * the table first. An empty slot means the English text is used, so nothing has to be set before
 * the first lookup.
 */
#include "platform/UserTexts.h"

#include <array>

namespace {

// One message under its two keys: the enum value for code, and section with number for language
// files. The views point at string literals, which last as long as the program, so the table can
// be a compile-time constant.
struct TEntry
{
    TUserText Text;
    QStringView Section;
    quint16 Number;
    QStringView English;
};

// Rows must stand in the order of TUserText, because UserText uses the enum value as the index. A
// new text needs its enumerator and its row at the same position; the array's size follows by
// itself.
constexpr auto Table = std::to_array<TEntry>({
    {TUserText::CannotOpenFile, u"TfmMain", 10049,
     u"Cannot open the file. If you have it opened in Excel or other application, please close "
     u"it first and try again."},
    {TUserText::NoTransactions, u"TfmMain", 10027,
     u"The file is loaded, but no bank or credit card transactions are found."},
    {TUserText::CannotSave, u"TfmMain", 10063, u"Cannot save to this file"},
    {TUserText::FolderNotWritable, u"TfmMain", 10353,
     u"the folder %1 is not writable, and a file is only replaced by a whole new one made "
     u"beside it"},
    {TUserText::InvestmentAccountsLeftOut, u"TfmMain", 10349,
     u"Investment accounts cannot be written to an OFX file and were left out: %1"},
    {TUserText::UndatedLeftOut, u"TfmMain", 10361,
     u"%1 transaction(s) without a date cannot be written to this file's format and were left "
     u"out."},
    {TUserText::TextsFitted, u"TfmMain", 10360,
     u"%1 text(s) were longer than the file's format allows or held characters it cannot "
     u"carry: they were shortened or changed."},
    {TUserText::ReportTitle, u"TfmMain", 10015, u"Transactions"},
    {TUserText::ReportAccount, u"TfmMain", 10390, u"Account %1"},
    {TUserText::ReportCount, u"TfmMain", 10320, u"%1 transaction(s)"},
    {TUserText::ReportTotal, u"TfmMain", 10321, u"Total:"},
    {TUserText::ReportCurrencyTotal, u"TfmMain", 10322, u"Total %1:"},
    {TUserText::ReportPages, u"TfmMain", 10323, u"Page %1 of %2"},
    {TUserText::RepeatSameId, u"TfmMain", 10331,
     u"Repeats a transaction of %1 (same transaction ID)"},
    {TUserText::RepeatSameDayAmountPayee, u"TfmMain", 10332,
     u"Repeats a transaction of %1 (same day, amount and payee)"},
    {TUserText::ChangedSameId, u"TfmMain", 10350,
     u"Changes a transaction of %1 (same transaction ID; there %2, amount %3)"},
    {TUserText::CamtRefused, u"TfmMain", 10415,
     u"%1 cannot be read as an ISO 20022 bank statement: %2"},
    {TUserText::CamtNoStatement, u"TfmMain", 10416,
     u"it holds no camt.052, camt.053 or camt.054 statement"},
    {TUserText::CamtDeclarations, u"TfmMain", 10417,
     u"it declares a document type or entities, which statements never do"},
    {TUserText::CamtTooDeep, u"TfmMain", 10418, u"its elements are nested more than %1 deep"},
    {TUserText::CamtBrokenXml, u"TfmMain", 10419, u"the XML is broken at line %1: %2"},
    {TUserText::CamtTruncated, u"TfmMain", 10420,
     u"the file ends at line %1 before its statement does"},
});

// One slot for each table row, empty until a translation arrives. Being a static inside a
// function, the array is built at the first call, whichever caller comes first.
std::array<QString, Table.size()>& Translated()
{
    static std::array<QString, Table.size()> texts;
    return texts;
}

} // namespace

QString UserText(TUserText text)
{
    const size_t index = size_t(text);
    // The range test stands first so that the table is not read beyond its end. The second test
    // catches a row out of enum order, in builds with assertions on.
    Q_ASSERT(index < Table.size() && Table[index].Text == text);
    const QString& translated = Translated()[index];
    return translated.isEmpty() ? Table[index].English.toString() : translated;
}

QString UserText(QStringView section, quint16 number)
{
    for (const TEntry& entry : Table) {
        if (entry.Number == number && entry.Section.compare(section, Qt::CaseInsensitive) == 0)
            return UserText(entry.Text);
    }
    // No English text in the table is empty, so an empty result can only mean an unknown key.
    return {};
}

bool SetUserText(QStringView section, quint16 number, const QString& value)
{
    for (size_t i = 0; i < Table.size(); ++i) {
        if (Table[i].Number == number
            && Table[i].Section.compare(section, Qt::CaseInsensitive) == 0) {
            // The row's position serves as the slot: TfmMain 10063 is found at i = 2, the value of
            // CannotSave. The text is stored as given, so its %1 and %2 must already suit the
            // callers.
            Translated()[i] = value;
            return true;
        }
    }
    return false;
}

void ResetUserTexts()
{
    Translated().fill(QString());
}

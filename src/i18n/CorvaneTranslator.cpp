/*
 * Finds the text of the current language and pushes it into registered ITranslatable objects. A
 * pass goes from Translate through LoadLanguageFile, which rereads and reparses the whole text, to
 * the object's section, whose entries are handed over one at a time before PostTranslate.
 * SetLanguage repeats that pass for the objects registered so far, so an object has to be taken
 * out with RemoveForm before it dies. The availability queries look in the same order as the
 * reading does: folders first, then the built-in resource. In these queries an empty code stands
 * for the current language.
 */
#include "i18n/CorvaneTranslator.h"

#include "i18n/QtTranslations.h"
#include "i18n/Translatable.h"
#include "platform/SystemUtils.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// Language files hold a few hundred short lines; anything far larger is not one.
constexpr qint64 MaxLanguageFileSize = qint64{4} * 1024 * 1024;

QString& TranslatorAppName()
{
    static QString name;
    return name;
}

QString WithTrailingSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Codes come from the settings file and from file names. Only letters, digits, "-" and "_"
// make a code, so that no code ("../x") names a file outside the language folders.
bool IsPlainCode(const QString& code)
{
    return !code.isEmpty() && std::all_of(code.begin(), code.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'-' || c == u'_';
    });
}

// Only a regular file counts as a language file: a pipe or a device of that name is
// passed over as if it were not there.
bool IsLanguageFile(const QString& fileName)
{
    return QFileInfo(fileName).isFile();
}

} // namespace

TCorvaneTranslator::TCorvaneTranslator(const QString& appName, const QString& programFolder,
                                       const QLocale& userLocale)
    : FLanguage(NoTranslationLanguage.toString()),
      FCurrentLocale(userLocale),
      FAppName(appName)
{
    // The path list has to hold the folder before the start language is chosen, since that choice
    // looks for files in it. No object is registered yet, so SetLanguage only stores the code
    // here.
    FPathList << WithTrailingSlash(programFolder);
    SetLanguage(GetDefaultAvailableLanguage());
}

void TCorvaneTranslator::SetLanguage(const QString& value)
{
    // Stored before the loop because each pass loads the text of FLanguage.
    FLanguage = value;
    // A window's pass may register or remove others; walk a copy.
    const QList<ITranslatable*> forms = FTranslatedForms;
    for (ITranslatable* form : forms)
        Translate(form);
}

bool TCorvaneTranslator::Translate(ITranslatable* O)
{
    if (!O)
        return true;
    for (const QString& line : GetTranslateStrings(O->GetTranslateSectionName())) {
        const TLanguageEntry entry = ParseLanguageEntry(line);
        O->Translate(entry.Key, entry.Value);
    }
    O->PostTranslate();
    // RemoveForm takes out one entry only, so an object registered twice would leave a pointer
    // behind after its removal.
    if (!FTranslatedForms.contains(O))
        FTranslatedForms.append(O);
    return true;
}

void TCorvaneTranslator::RemoveForm(ITranslatable* O)
{
    FTranslatedForms.removeOne(O);
}

void TCorvaneTranslator::AddPathFirst(const QString& folder)
{
    const QString path = WithTrailingSlash(folder);
    if (!FPathList.contains(path, Qt::CaseInsensitive))
        FPathList.prepend(path);
}

void TCorvaneTranslator::LoadLanguageFile()
{
    // Stays empty when the language has no text, so the previous language's sections are dropped
    // rather than applied again.
    QStringList lines;
    GetLanguageFile(FLanguage, lines);
    FLanguageFileContent = ParseLanguageLines(lines);
}

QStringList TCorvaneTranslator::GetTranslateStrings(const QString& name)
{
    LoadLanguageFile();
    return EntriesOfSection(FLanguageFileContent, name);
}

bool TCorvaneTranslator::ReadLanguageText(const QString& aLanguage, QByteArray& text) const
{
    const QString fileName = GetFileName(aLanguage);
    // A file that cannot be read falls back to the built-in text rather than ending the
    // program.
    if (ReadRegularFile(fileName, MaxLanguageFileSize, text))
        return true;
    // Also reached when a ".lng" file exists but could not be read, so GetTranslationType may
    // report a file while the text comes from the resource.
    return IsResourceLanguageFileAvailable(aLanguage)
           && ReadRegularFile(u":/"_qs + GetResourceLanguageFileName(aLanguage),
                              MaxLanguageFileSize, text);
}

bool TCorvaneTranslator::GetLanguageFile(const QString& aLanguage, QStringList& list) const
{
    QByteArray text;
    // The code is resolved here because GetResourceLanguageFileName, unlike GetFileName, does not
    // take an empty code for the current language.
    if (!ReadLanguageText(CodeOrCurrent(aLanguage), text))
        return false;
    list = SplitLanguageText(text);
    return true;
}

QString TCorvaneTranslator::CodeOrCurrent(const QString& aLang) const
{
    return aLang.isEmpty() ? FLanguage : aLang;
}

QString TCorvaneTranslator::GetFileName(const QString& aLang, const QString& aPath) const
{
    const QString code = CodeOrCurrent(aLang);
    if (!IsPlainCode(code))
        return QString();
    const QString name = code + u".lng"_qs;
    if (!aPath.isEmpty())
        return aPath + name;
    for (const QString& folder : FPathList) {
        if (IsLanguageFile(folder + name))
            return folder + name;
    }
    // Nothing was found, so this path names a file that need not exist. The last entry stays the
    // program folder, as AddPathFirst only prepends.
    return FPathList.isEmpty() ? QString() : FPathList.last() + name;
}

QString TCorvaneTranslator::GetPathToWrite() const
{
    return FPathList.isEmpty() ? QString() : FPathList.first();
}

QString TCorvaneTranslator::GetResourceLanguageName(const QString& aLang)
{
    // "de-at" becomes "DE_AT", which makes the resource ":/LNG_DE_AT".
    return aLang.toUpper().replace(u'-', u'_');
}

QString TCorvaneTranslator::GetResourceLanguageFileName(const QString& aLang)
{
    return u"LNG_"_qs + GetResourceLanguageName(aLang);
}

bool TCorvaneTranslator::IsResourceLanguageFileAvailable(const QString& aLang) const
{
    const QString code = CodeOrCurrent(aLang);
    if (!IsPlainCode(code))
        return false;
    return QFileInfo::exists(u":/"_qs + GetResourceLanguageFileName(code));
}

TTranlationLanguageFileType TCorvaneTranslator::GetTranslationType(const QString& aLanguage) const
{
    // GetFileName returns a path even when no folder holds the file, hence the second test.
    if (IsLanguageFile(GetFileName(aLanguage)))
        return TTranlationLanguageFileType::tlftFile;
    if (IsResourceLanguageFileAvailable(aLanguage))
        return TTranlationLanguageFileType::tlftResource;
    return TTranlationLanguageFileType::tlftNotAvailable;
}

bool TCorvaneTranslator::IsTranslationAvailable(const QString& aLanguage) const
{
    return GetTranslationType(aLanguage) != TTranlationLanguageFileType::tlftNotAvailable;
}

QString TCorvaneTranslator::GetLanguageForLocale(const QLocale& locale, bool addCountry) const
{
    // The "::" selects the free function; without it this member would call itself endlessly.
    return ::GetLanguageForLocale(locale, addCountry);
}

QString TCorvaneTranslator::GetDefaultAvailableLanguage() const
{
    const QLocale installer = GetInstallerLocale();
    // For an Austrian user this tries "de-at", then "de". GetInstallerLocale returns the same
    // locale, so the second pair repeats the first.
    const QString candidates[] = {
        GetLanguageForLocale(installer, true), GetLanguageForLocale(installer, false),
        GetLanguageForLocale(FCurrentLocale, true), GetLanguageForLocale(FCurrentLocale, false)};
    for (const QString& code : candidates) {
        if (IsTranslationAvailable(code))
            return code;
    }
    return NoTranslationLanguage.toString();
}

QString TCorvaneTranslator::GetDefaultLanguage() const
{
    return GetLanguageForLocale(FCurrentLocale, true);
}

TMyLocaleInfo TCorvaneTranslator::GetMyLocaleInfo(const QLocale& locale, bool captionCountry) const
{
    return ::GetMyLocaleInfo(locale, captionCountry);
}

void SetTranslatorAppName(const QString& name)
{
    TranslatorAppName() = name;
}

namespace {

std::unique_ptr<TCorvaneTranslator> CreateProcessTranslator()
{
    // The translator lives on the heap, so the reference kept by qtTexts stays valid when the
    // pointer is returned.
    auto translator = std::make_unique<TCorvaneTranslator>(
        TranslatorAppName(), QCoreApplication::applicationDirPath(), QLocale::system());
    // Qt's own texts (message-box buttons, file dialogs) follow every switch.
    static TQtTranslations qtTexts(*translator);
    // Goes through the local pointer, because GetTranslator is still initialising its static and
    // must not be entered again.
    translator->Translate(&qtTexts);
    return translator;
}

} // namespace

TCorvaneTranslator& GetTranslator()
{
    // The first call needs an existing QCoreApplication, which applicationDirPath depends on.
    static const std::unique_ptr<TCorvaneTranslator> translator = CreateProcessTranslator();
    return *translator;
}

TCorvaneTranslator& GetTranslatorWithPath(const QString& folder)
{
    TCorvaneTranslator& translator = GetTranslator();
    translator.AddPathFirst(folder);
    return translator;
}

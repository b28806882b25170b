#pragma once

#include "i18n/LanguageFile.h"
#include "i18n/LocaleInfo.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class ITranslatable;

// Where a language's text comes from: a ".lng" file wins over the built-in text.
enum class TTranlationLanguageFileType { tlftFile, tlftResource, tlftNotAvailable };

// The code for no translation: windows keep the English texts they are built with.
inline constexpr QStringView NoTranslationLanguage = u"default";

// Applies the current language to every registered window. Language texts come from
// "<code>.lng" in the folders of PathList (first found wins), else from the built-in
// resource ":/LNG_<CODE>". Every pass reads the text afresh, so a file saved by the
// translation editor shows at the next pass.
class TCorvaneTranslator
{
public:
    // programFolder ends with "/" and is searched last; userLocale stands for the user's
    // default locale. The start language is the best of that locale's codes that has a text.
    TCorvaneTranslator(const QString& appName, const QString& programFolder,
                       const QLocale& userLocale);

    TCorvaneTranslator(const TCorvaneTranslator&) = delete;
    TCorvaneTranslator& operator=(const TCorvaneTranslator&) = delete;

    QString Language() const { return FLanguage; }
    // Sets the code, with no check that it has a text, and re-translates every registered
    // window. A code without text leaves the windows as they are.
    void SetLanguage(const QString& value);
    QString GetLanguage() const { return FLanguage; }
    const QStringList& PathList() const { return FPathList; }
    QString AppName() const { return FAppName; }

    // One pass over O: its section's entries, then PostTranslate; O stays registered.
    bool Translate(ITranslatable* O);
    void RemoveForm(ITranslatable* O);
    // Puts folder (ending with "/") first in PathList unless it is there already.
    void AddPathFirst(const QString& folder);

    void LoadLanguageFile();
    QStringList GetTranslateStrings(const QString& name);
    // The raw lines of a language's text; false, list untouched, when it has none.
    bool GetLanguageFile(const QString& aLanguage, QStringList& list) const;
    // The ".lng" path of a code: in aPath when given, else in the first folder of PathList
    // that holds it as a regular file, else in the last folder. Empty for a code of other
    // characters than letters, digits, "-" and "_".
    QString GetFileName(const QString& aLang = QString(), const QString& aPath = QString()) const;
    QString GetPathToWrite() const;
    static QString GetResourceLanguageName(const QString& aLang);
    static QString GetResourceLanguageFileName(const QString& aLang);
    bool IsResourceLanguageFileAvailable(const QString& aLang) const;
    TTranlationLanguageFileType GetTranslationType(const QString& aLanguage = QString()) const;
    bool IsTranslationAvailable(const QString& aLanguage = QString()) const;

    QString GetLanguageForLocale(const QLocale& locale, bool addCountry) const;
    // No installer records a language on this platform: the user's locale.
    QLocale GetInstallerLocale() const { return FCurrentLocale; }
    QString GetDefaultAvailableLanguage() const;
    // The code of the user's locale with its country ("de-at").
    QString GetDefaultLanguage() const;
    TMyLocaleInfo GetMyLocaleInfo(const QLocale& locale, bool captionCountry) const;

private:
    QString CodeOrCurrent(const QString& aLang) const;
    bool ReadLanguageText(const QString& aLanguage, QByteArray& text) const;

    QString FLanguage;
    QLocale FCurrentLocale;
    QString FAppName;
    QList<ITranslatable*> FTranslatedForms;
    QList<TLanguageSection> FLanguageFileContent;
    QStringList FPathList;
};

// The application name that the translator is created with; call before GetTranslator.
void SetTranslatorAppName(const QString& name);
// The process-wide translator, created on first use with the program's folder and the
// system locale.
TCorvaneTranslator& GetTranslator();
// GetTranslator with folder put first in its PathList.
TCorvaneTranslator& GetTranslatorWithPath(const QString& folder);

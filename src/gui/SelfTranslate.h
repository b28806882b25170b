#pragma once

#include "i18n/Translatable.h"
#include "i18n/TranslationRows.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCorvaneTranslator;
struct TLanguageUpload;
struct TSelfTranslateMessages;

// What the translation editor needs beside the translator: the product's data for the
// upload, and the save dialog, which tests answer instead of a person.
struct TSelfTranslateContext
{
    QString AppName;
    QString AppVersion;
    // The product's home page; "lib/translate.php" there receives translations.
    QString UrlHome;
    // The chosen file name, or empty when the user cancelled. Asks before replacing a file.
    std::function<QString(QWidget* parent, const QString& title, const QString& proposed)> SaveFile;

    // The real save dialog.
    static TSelfTranslateContext Desktop(const QString& appName, const QString& appVersion,
                                         const QString& urlHome);
};

// The translation editor: every line of a language file in a grid, the reference
// language's text on the left and the editable translation on the right. Saving writes a
// ".lng" file into the user's folder of the translator, where it wins over the built-in
// text, and offers to send it to the maker.
class TfmSelfTranslate : public QDialog, public ITranslatable
{
    Q_OBJECT

public:
    TfmSelfTranslate(TCorvaneTranslator& translator, TSelfTranslateContext context,
                     QWidget* parent = nullptr);
    ~TfmSelfTranslate() override;

    // Opens the editor modally on aLanguage. Returns the language the editor saved, or
    // aLanguage when it closed without saving.
    static QString ShowSelfTranslate(const QString& aLanguage, const QString& AppInternalName,
                                     const QString& AppVersion, const QString& aUrlHome,
                                     QWidget* parent = nullptr);
    // Uploads a language file and tells the user the outcome; true when the server took it.
    static bool SendLanguageFile(const QString& aLanguage, const QString& aFileName,
                                 const QString& AppInternalName, const QString& AppVersion,
                                 const QString& aUrlHome);

    // Edit mode instead of create mode; hides the create-mode controls, keeps the grid.
    void ChooseEditMode();
    // The language the last save wrote; empty before.
    QString SavedLanguage() const { return FSavedLanguage; }

    void Translate(quint16 iKey, const QString& value) override;
    QString GetTranslateSectionName() const override;
    void PostTranslate() override {}

protected:
    void reject() override;

private:
    void CreateControls();
    void FillLanguageLists(const QString& current);
    void ShowBasedOnControls(bool show);
    void btLoadClick();
    void btSaveClick();
    void LanguageChanged();
    void ShowRows();
    void TakeEdits();
    QString TargetLanguage() const;
    // Writes the grid to fileName; false (after telling the user) when it could not.
    bool TrySave(const QString& fileName);
    static bool Send(TCorvaneTranslator& translator, const TLanguageUpload& upload,
                     const QString& urlHome);

    TCorvaneTranslator& FTranslator;
    TSelfTranslateContext FContext;
    QList<TTranslationRow> FRows;
    bool FDirty = false;
    QString FSavedLanguage;
    std::unique_ptr<TSelfTranslateMessages> FMessages;

    QRadioButton* rbCreateNewTranslation = nullptr;
    QRadioButton* rbEditExistingTranslation = nullptr;
    QLabel* laBasedOn = nullptr;
    QComboBox* cbLanguageLocale = nullptr;
    QComboBox* cbExistingLanguageLocale = nullptr;
    QPushButton* btLoad = nullptr;
    QLabel* laStep3 = nullptr;
    QTableWidget* listTranslation = nullptr;
    QPushButton* btSave = nullptr;
};

// The code of the selected entry of a language list; empty when nothing is selected.
QString GetSelectedLanguage(const QComboBox* cb);

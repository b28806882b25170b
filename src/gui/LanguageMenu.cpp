/*
 * Keeps the language menu in step with the translator. Each opening runs ListLanguages, which
 * drops the old language items and appends new ones, while the handlers ask the translator for its
 * language at the time of the click. The storage is held by reference and has to outlive the menu.
 * Both commands have to be set, since calling an empty std::function throws.
 */
#include "gui/LanguageMenu.h"

#include "i18n/CorvaneTranslator.h"
#include "i18n/LanguageChoices.h"
#include "settings/SettingsKeys.h"
#include "settings/Storage.h"

namespace {

// The language items carry their code; the editor's two items and the separator do not.
const char* const CodeProperty = "languageCode";

} // namespace

TLanguageMenu::TLanguageMenu(TStorage& settings, TCommands commands, QWidget* parent)
    : QMenu(parent),
      FStorage(settings),
      FCommands(std::move(commands))
{
    setObjectName(u"mnLanguage"_qs);
    QAction* edit = addAction(QString());
    edit->setObjectName(u"mnAddEditTranslation"_qs);
    connect(edit, &QAction::triggered, this, &TLanguageMenu::EditTranslation);
    Submitselectedtranslation1 = addAction(QString());
    Submitselectedtranslation1->setObjectName(u"Submitselectedtranslation1"_qs);
    connect(Submitselectedtranslation1, &QAction::triggered, this,
            &TLanguageMenu::SubmitTranslation);
    addSeparator();
    connect(this, &QMenu::aboutToShow, this, &TLanguageMenu::ListLanguages);
}

void TLanguageMenu::ListLanguages()
{
    // The loop runs over a copy of the action list, so an item can be deleted inside it; its
    // destructor also takes it off the menu. Items without the property stay, and the new ones
    // follow the separator.
    for (QAction* item : actions()) {
        if (item->property(CodeProperty).isValid())
            delete item;
    }
    const TCorvaneTranslator& translator = GetTranslator();
    for (const TLanguageChoice& choice : MenuLanguageChoices(translator)) {
        QAction* item = addAction(choice.Caption);
        item->setProperty(CodeProperty, choice.Code);
        // A click toggles a checkable item by itself, even that of the current language; the next
        // opening sets the ticks afresh from the translator.
        item->setCheckable(true);
        item->setChecked(choice.Code.compare(translator.Language(), Qt::CaseInsensitive) == 0);
        connect(item, &QAction::triggered, this,
                [this, code = choice.Code] { ChooseLanguage(code); });
    }
    // Only a language file of the user's own can be sent.
    Submitselectedtranslation1->setEnabled(translator.GetTranslationType()
                                           == TTranlationLanguageFileType::tlftFile);
}

void TLanguageMenu::ChooseLanguage(const QString& code)
{
    TCorvaneTranslator& translator = GetTranslator();
    if (code == translator.Language())
        return;
    translator.SetLanguage(code);
    FStorage.WriteString(SettingsKey::Language, code);
}

void TLanguageMenu::EditTranslation()
{
    TCorvaneTranslator& translator = GetTranslator();
    // An empty answer leaves the language alone; any other code, even the current one, goes to
    // SetLanguage.
    const QString edited = FCommands.EditTranslation(translator.Language());
    if (!edited.isEmpty())
        translator.SetLanguage(edited);
}

void TLanguageMenu::SubmitTranslation()
{
    const TCorvaneTranslator& translator = GetTranslator();
    FCommands.SubmitTranslation(translator.Language(), translator.GetFileName());
}

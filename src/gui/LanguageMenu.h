#pragma once

#include <QMenu>

#include <functional>

class TStorage;

// The Language menu: the translation editor's two items, then one item per language, made
// afresh each time the menu opens. Choosing a language switches every window to it and
// stores it in the settings. Its texts are set by the main window's translation pass, which
// finds the menu and its two items by their names.
class TLanguageMenu : public QMenu
{
    Q_OBJECT

public:
    struct TCommands
    {
        // Opens the translation editor on the language; returns the language it saved, or
        // the same language when it closed without saving.
        std::function<QString(const QString& language)> EditTranslation;
        // Sends the language file of the language to the maker.
        std::function<void(const QString& language, const QString& fileName)> SubmitTranslation;
    };

    TLanguageMenu(TStorage& settings, TCommands commands, QWidget* parent);

    // Switches every window to code and stores it; nothing when it is the language in force.
    void ChooseLanguage(const QString& code);

private:
    void ListLanguages();
    void EditTranslation();
    void SubmitTranslation();

    TStorage& FStorage;
    TCommands FCommands;
    QAction* Submitselectedtranslation1 = nullptr;
};

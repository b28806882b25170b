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
};

// The text in the current language, or the built-in English one.
QString UserText(TUserText text);

// The translator's way in: value becomes the text with that section and number (names of
// sections compared without regard to letter case); an empty value brings back the English
// text. Returns false when no text of the table has that key.
bool SetUserText(QStringView section, quint16 number, const QString& value);
// Every text back to English.
void ResetUserTexts();

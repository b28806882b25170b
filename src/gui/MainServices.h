#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The product's version and the addresses the window shows or opens.
struct TProductInfo
{
    QString Version;
    QString HomePage;
    QString HelpPage;
    QString MakerPage;
};

// What a file dialog starts with.
struct TFileDialogRequest
{
    QString Title;
    // The proposed file; its folder is where the dialog starts.
    QString FileName;
    // In Qt's notation: "Name (*.a *.b);;Other (*)".
    QString Filter;
    // Added to a typed name without extension (save dialog only).
    QString DefaultSuffix;
};

// Everything the window shows modally, hands to the desktop or asks the system, so that
// tests answer it instead of a person. Message boxes go through ShowMessageBox, whose sink
// tests replace.
struct TWindowServices
{
    // The chosen files in the dialog's order; empty when the user cancelled.
    std::function<QStringList(QWidget* parent, const TFileDialogRequest& request)> OpenFiles;
    // The chosen name; empty when the user cancelled. Asks before replacing a file.
    std::function<QString(QWidget* parent, const TFileDialogRequest& request)> SaveFile;
    std::function<void(QWidget* parent)> About;
    // The translation editor, opened on language; returns the language it saved, or
    // language when it closed without saving.
    std::function<QString(QWidget* parent, const QString& language)> EditTranslation;
    // Opens a file with its program, or an address in the browser; false when the desktop
    // could not.
    std::function<bool(const QString& target)> Open;
    std::function<void()> Beep;
    // Milliseconds, truncated to 32 bits: how long a load took.
    std::function<quint32()> Ticks;

    // The real dialogs, About box, desktop, beep and clock.
    static TWindowServices Desktop(const TProductInfo& product);
};

// The commands that talk to the maker's servers. The program wires them at start; a command
// left empty tells the user it is not available yet.
struct TMainCommands
{
    std::function<void(QWidget* parent)> CheckForUpdates;
    // Sent once, on the first run.
    std::function<void()> SendInstallReport;
};

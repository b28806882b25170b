#pragma once

#include "gui/MainServices.h"

// What a window test needs of the desktop when it asks nothing of it: dialogs that are
// cancelled, an editor that saves nothing, a desktop that opens everything, no beep, a clock
// that stands still, and no install report. A test sets the members it answers itself.
inline TWindowServices QuietWindowServices()
{
    return {
        .OpenFiles = [](QWidget*, const TFileDialogRequest&) { return QStringList(); },
        .SaveFile = [](QWidget*, const TFileDialogRequest&) { return QString(); },
        .About = [](QWidget*) {},
        .EditTranslation = [](QWidget*, const QString& language) { return language; },
        .Open = [](const QString&) { return true; },
        .Beep = [] {},
        .Ticks = [] { return quint32(0); },
    };
}

inline TMainCommands QuietMainCommands()
{
    TMainCommands commands;
    commands.SendInstallReport = [] {};
    return commands;
}

#pragma once

#include <QString>

// Hands a file or address to the desktop. Part of the GUI library: the desktop's services
// need a running GUI application, and the quiet command line never opens anything.

// Opens a file with its associated program, or an address (with a scheme such as "https:")
// with the program the desktop has for it. False when the desktop could not.
bool ShellOpen(const QString& target);

// Opens an address in the default web browser; an address without a scheme is taken as a
// web address ("www.example.org" opens http://www.example.org). False when no browser could.
bool OpenURLInBrowser(const QString& address);

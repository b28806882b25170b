#pragma once

#include "platform/MessageBoxSink.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

// Operating-system services for the rest of the program. Opening files and addresses with
// the desktop needs the GUI library: see ShellServices.h.

// The version text of a program file: the build's version when the file is the running
// program (on this platform no other file carries one), followed by "-" and a tag when an
// "origin.txt" lies in the file's folder: its first line, cut to 50 characters and trimmed
// of blanks, when that leaves any text. An empty name means the running program. Never fails.
QString GetVersionString(const QString& fileName = QString());

// base (the documents folder when empty), then product, with a trailing "/". The folder is
// created with any missing parents; a failure to create it is not reported.
QString GetDataFolder(const QString& product, const QString& base);

// True when both names exist and stand for the same file: the same name, links to it or
// hard links of it.
bool IsSameFile(const QString& a, const QString& b);

// The bytes of a regular file (also behind a link) of at most maxBytes; false, bytes
// untouched, for anything else. A pipe under the name would block the program and a device
// would read without end, and the size a file reports is not trusted: at most maxBytes + 1
// bytes are ever read.
bool ReadRegularFile(const QString& fileName, qint64 maxBytes, QByteArray& bytes);

// The caption of message boxes shown without one; empty until start-up sets it.
void SetMessageBoxCaption(const QString& caption);
// Shows text in a modal message box (or, with no display, on standard error) and returns
// the identifier of the button pressed; an empty caption means the default caption.
int ShowMessageBox(const QString& text, int flags, const QString& caption = QString());

// The folder's path, without a trailing "/".
QString GetSpecialFolderPath(QStandardPaths::StandardLocation location);
// With a trailing "/".
QString GetDocumentsFolder();
QString GetTempFolder();

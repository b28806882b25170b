#pragma once

#include <QList>
#include <QString>

#include <functional>

// Flags and button identifiers of a message box, numbered as the system message box numbers
// them, so that callers keep the meaning the flags have always had.
// Buttons (one of):
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
// Icons (one of):
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
// Default button other than the first:
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;

constexpr int MB_TYPEMASK = 0xF;
constexpr int MB_ICONMASK = 0xF0;

// The button pressed.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The identifiers of the buttons that the flags ask for, left to right.
QList<int> MessageBoxButtons(int flags);
// The identifier of the button that Enter would press.
int MessageBoxDefaultButton(int flags);

// Where message boxes go: shows text with caption and returns the identifier of the button
// pressed. The core's sink writes "caption: text" to standard error and answers with the
// default button, which suits a run with no display; the windows install one that shows a
// modal box (InstallWidgetMessageBox).
using TMessageBoxSink = std::function<int(const QString& text, int flags, const QString& caption)>;

// An empty sink brings back the standard-error one.
void SetMessageBoxSink(TMessageBoxSink sink);
int SendToMessageBoxSink(const QString& text, int flags, const QString& caption);

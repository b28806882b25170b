#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon (the resource "MAINICON", drawn as SVG) at any size.
QPixmap ProgramPixmap(int size);
// For window titles and task bars, in the usual sizes.
QIcon ProgramIcon();

#pragma once

#include <memory>

class TfmMain;
class TParsedFilePresenter;
class TStorage;

// The main window on the offscreen platform (set by the caller before the application is
// made), with settings of its own and every dialog answered at once, shown at 1024x768.
std::unique_ptr<TfmMain> OffscreenMainWindow(TParsedFilePresenter& presenter, TStorage& settings);

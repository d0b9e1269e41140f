// What the plug-in takes over from the host application on every call: main window, icon and fonts.
#pragma once
#include <QFont>
#include <QIcon>
#include <cstdint>

class QWidget;
class TOrbeno;

struct TAplikace {
  std::int64_t FHandle = 0;
  //! The host's main window; the parent of the plug-in's dialogs.
  QWidget* HlavniOkno = nullptr;
  QIcon Ikona;
  int ZnakovaSada = 0;
  QFont PismoMenu;
};

TAplikace& Aplikace();
//! Spust step 2: takes the host's main window handle when it differs, its icon and its default font.
void PrevezmiAplikaci(const TOrbeno& H);
//! Releases the window-update lock of the screen (nothing is locked between Qt repaints; kept for the call
//! sites).
void UvolniZamekObrazovky();

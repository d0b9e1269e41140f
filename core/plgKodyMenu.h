// The command codes of the host's plug-in menu.
#pragma once

//! Special command codes of the host's plug-in menu (browse 871).
enum TKodMenu : int {
  kmInstalace = -1,
  kmOPluginu = -2,
  kmTichaInstalace = -3,
  kmKonfigurace = -4,
  kmPrekladyNaWeb = -5,
  kmPrekladyDoKnihoven = -6,
};

// The configuration command of the plug-in menu: this plug-in's own initialization of a run opens the
// configuration browse. Apart from the configuration's values, which the language objects and the messages
// read, because opening a browse needs the messages.
#include "plgKodyMenu.h"
#include "plgKonfig.h"
#include "plgPrehledyPluginu.h"

void TPluginKonfig::VlastniInicializacePluginu(const TOrbeno& H) {
  if (H.CisloPrehledu() != orbeno::CisloPrehleduMenuPluginu) return;
  if (H.KodPrikazu() != kmKonfigurace) return;
  // The browse is opened by number with no condition; the name only fills the not-registered message
  // and is the public name of its main table.
  H.OtevriPrehledCislo(CisloPrehleduPluginu(H, PohledKonfigurace, "Konfigurace pluginu"), false);
}

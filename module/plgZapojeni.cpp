#include "plgZapojeni.h"

#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgVerzeVDB.h"

void ZapojPlugin() {
  TKrokySpust& k = KrokySpust();
  k.StavInstalace = StavInstalace;
  k.PripravDefinice = [](const TOrbeno& H) { Katalog().PripravDefinice(H); };
  k.Instalace = [](const TOrbeno& H, bool ticha) { SpustInstalaci(H, Katalog(), ticha); };
}

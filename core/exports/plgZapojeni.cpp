/*
 * Fills the shared step table with StavInstalace and the catalog's PripravDefinice.
 */
#include "plgZapojeni.h"

#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgVerzeVDB.h"

void ZapojPlugin() {
  TKrokySpust& k = KrokySpust();
  k.StavInstalace = StavInstalace;
  k.PripravDefinice = [](const TOrbeno& H) { Katalog().PripravDefinice(H); };
}

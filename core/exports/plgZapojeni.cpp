#include "plgZapojeni.h"

#include "plgSpust.h"
#include "plgVerzeVDB.h"

void ZapojPlugin() {
  TKrokySpust& k = KrokySpust();
  k.StavInstalace = StavInstalace;
}

#include "plgZapojeni.h"

#include "plgSpust.h"

void ZapojPlugin() {
  TKrokySpust& k = KrokySpust();
  (void)k;
}

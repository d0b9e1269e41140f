// Temporary stand-ins for the steps of triggers, procedures and functions until they land; they find no
// difference.
#include "plgKroky.h"

void KrokTriggery(TKontextInstalace&, Tx&) {}
void KrokUlozeneProcedury(TKontextInstalace&, Tx&) {}
void KrokUzivatelskeFunkce(TKontextInstalace&, Tx&) {}

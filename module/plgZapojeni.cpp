#include "plgZapojeni.h"

#include "expedice/RegistraceExpedice.h"
#include "konfigurace/RegistraceKonfigurace.h"
#include "plgAkce.h"
#include "prijem/RegistracePrijmu.h"
#include "realizace/RegistraceRealizace.h"
#include "stitky/RegistraceStitku.h"
#include "vyroba/RegistraceVyroby.h"

void ZapojPlugin() {
  RegistrujAkceFrameworku();
  RegistrujAkcePrijmu();
  RegistrujAkceVyroby();
  RegistrujAkceRealizace();
  RegistrujEditorKonfigurace();
  RegistrujAkceStitku();
  RegistrujAkceExpedice();
}

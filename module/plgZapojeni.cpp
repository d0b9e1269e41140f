#include "plgZapojeni.h"

#include "PolozkyPrijemky.h"
#include "RegistraceStitkuAExpedice.h"
#include "plgAkce.h"
#include "plgAkceVyrobyARealizace.h"

void ZapojPlugin() {
  RegistrujAkceFrameworku();
  RegistrujAkcePrijmu();
  RegistrujAkceVyrobyARealizace();
  RegistrujAkceStitkuAExpedice();
}

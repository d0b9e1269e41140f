#include "RegistracePrijmu.h"

#include "TdmPlgVorkan_PolozkyPrijemky.h"
#include "plgAkce.h"

void RegistrujAkcePrijmu() {
  RegistrujAkce<TdmPlgVorkan_PolozkyPrijemky>("TdmPlgVorkan_PolozkyPrijemky");
}

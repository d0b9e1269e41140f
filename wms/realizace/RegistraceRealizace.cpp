#include "RegistraceRealizace.h"

#include "TdmPlgVorkan_Inventury.h"
#include "TdmPlgVorkan_OdlozenaRealizace.h"
#include "TdmPlgVorkan_PolozkyInventury.h"
#include "plgAkce.h"

void RegistrujAkceRealizace() {
  RegistrujAkce<TdmPlgVorkan_OdlozenaRealizace>("TdmPlgVorkan_OdlozenaRealizace");
  RegistrujAkce<TdmPlgVorkan_Inventury>("TdmPlgVorkan_Inventury");
  RegistrujAkce<TdmPlgVorkan_PolozkyInventury>("TdmPlgVorkan_PolozkyInventury");
}

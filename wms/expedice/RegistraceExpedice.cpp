#include "RegistraceExpedice.h"

#include "TdmPlgVorkan_DokZboVydej.h"
#include "TdmPlgVorkan_KmenZbozi.h"
#include "TdmPlgVorkan_Umisteni.h"
#include "plgAkce.h"

void RegistrujAkceExpedice() {
  RegistrujAkce<TdmPlgVorkan_DokZboVydej>("TdmPlgVorkan_DokZboVydej");
  RegistrujAkce<TdmPlgVorkan_Umisteni>("TdmPlgVorkan_Umisteni");
  RegistrujAkce<TdmPlgVorkan_KmenZbozi>("TdmPlgVorkan_KmenZbozi");
}

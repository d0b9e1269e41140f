#include "RegistraceVyroby.h"

#include "TdmPlgVorkan_PozadNaPreskladDoVyroby.h"
#include "TdmPlgVorkan_PreskladneniAZajisteni.h"
#include "TdmPlgVorkan_Prikaz.h"
#include "plgAkce.h"

void RegistrujAkceVyroby() {
  RegistrujAkce<TdmPlgVorkan_PozadNaPreskladDoVyroby>("TdmPlgVorkan_PozadNaPreskladDoVyroby");
  RegistrujAkce<TdmPlgVorkan_PreskladneniAZajisteni>("TdmPlgVorkan_PreskladneniAZajisteni");
  RegistrujAkce<TdmPlgVorkan_Prikaz>("TdmPlgVorkan_Prikaz");
}

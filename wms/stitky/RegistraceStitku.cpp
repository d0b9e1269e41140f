#include "RegistraceStitku.h"

#include "TdmPlgVorkan_NeaktivniStitky.h"
#include "TdmPlgVorkan_StavSkladu.h"
#include "TdmPlgVorkan_VyrCS.h"
#include "plgAkce.h"

void RegistrujAkceStitku() {
  RegistrujAkce<TdmPlgVorkan_StavSkladu>("TdmPlgVorkan_StavSkladu");
  RegistrujAkce<TdmPlgVorkan_VyrCS>("TdmPlgVorkan_VyrCS");
  RegistrujAkce<TdmPlgVorkan_NeaktivniStitky>("TdmPlgVorkan_NeaktivniStitky");
}

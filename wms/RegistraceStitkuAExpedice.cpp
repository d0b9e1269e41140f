/*
 * Binds six action-set classes to the names under which they are looked up.
 */
#include "RegistraceStitkuAExpedice.h"

#include "TdmPlgVorkan_DokZboVydej.h"
#include "TdmPlgVorkan_KmenZbozi.h"
#include "TdmPlgVorkan_NeaktivniStitky.h"
#include "TdmPlgVorkan_StavSkladu.h"
#include "TdmPlgVorkan_Umisteni.h"
#include "TdmPlgVorkan_VyrCS.h"

void RegistrujAkceStitkuAExpedice() {
  // Class and name are given separately, so renaming a class must leave the string as the catalogs
  // have it.
  RegistrujAkce<TdmPlgVorkan_StavSkladu>("TdmPlgVorkan_StavSkladu");
  RegistrujAkce<TdmPlgVorkan_VyrCS>("TdmPlgVorkan_VyrCS");
  RegistrujAkce<TdmPlgVorkan_NeaktivniStitky>("TdmPlgVorkan_NeaktivniStitky");
  RegistrujAkce<TdmPlgVorkan_DokZboVydej>("TdmPlgVorkan_DokZboVydej");
  RegistrujAkce<TdmPlgVorkan_Umisteni>("TdmPlgVorkan_Umisteni");
  RegistrujAkce<TdmPlgVorkan_KmenZbozi>("TdmPlgVorkan_KmenZbozi");
}

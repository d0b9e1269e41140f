// The registration of the action sets of labels, serial numbers, dispatch and bulk flags under the class
// names the catalogs give.
#pragma once

//! Registers `TdmPlgVorkan_StavSkladu`, `TdmPlgVorkan_VyrCS`, `TdmPlgVorkan_NeaktivniStitky`,
//! `TdmPlgVorkan_DokZboVydej`, `TdmPlgVorkan_Umisteni` and `TdmPlgVorkan_KmenZbozi` (idempotent).
void RegistrujAkceStitkuAExpedice();

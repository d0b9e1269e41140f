// The registration of the action sets of stock status, serial numbers and labels under the class names the
// catalogs give.
#pragma once

//! Registers `TdmPlgVorkan_StavSkladu`, `TdmPlgVorkan_VyrCS` and `TdmPlgVorkan_NeaktivniStitky` (idempotent).
void RegistrujAkceStitku();

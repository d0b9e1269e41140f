// The registration of the action sets of deferred realization and inventories under the class names the
// catalogs give.
#pragma once

//! Registers `TdmPlgVorkan_OdlozenaRealizace`, `TdmPlgVorkan_Inventury` and `TdmPlgVorkan_PolozkyInventury`
//! (idempotent).
void RegistrujAkceRealizace();

// The registration of the action sets of dispatch and bulk flags under the class names the catalogs give.
#pragma once

//! Registers `TdmPlgVorkan_DokZboVydej`, `TdmPlgVorkan_Umisteni` and `TdmPlgVorkan_KmenZbozi` (idempotent).
void RegistrujAkceExpedice();

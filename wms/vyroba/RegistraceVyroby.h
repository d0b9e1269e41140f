// The registration of the action sets of production supply under the class names the catalogs give.
#pragma once

//! Registers `TdmPlgVorkan_PozadNaPreskladDoVyroby`, `TdmPlgVorkan_PreskladneniAZajisteni` and
//! `TdmPlgVorkan_Prikaz` (idempotent).
void RegistrujAkceVyroby();

// The registration of the receipt-item action set under the class name the catalogs give.
#pragma once

//! Registers `TdmPlgVorkan_PolozkyPrijemky` (idempotent).
void RegistrujAkcePrijmu();

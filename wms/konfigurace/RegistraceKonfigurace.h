// The registration of the configuration editor under the class name the catalogs give.
#pragma once

//! Registers `TedKonfigurace` (idempotent).
void RegistrujEditorKonfigurace();

// The run of one host call (`Spust`): the gate and the dispatch to the catalog, the installer, the
// translation exchange and the action sets.
#pragma once
#include <string>

#include "plgKatalog.h"
#include "plgOrbeno.h"

//! One run of the plug-in object over the plug-in's catalog; throws EPlgChyba with the (translated) failure
//! text.
void Spust(const TOrbeno& H);
//! The same over another catalog object (a test's own definitions), prepared by the run as the plug-in's is.
void Spust(const TOrbeno& H, TplgKatalog& katalog);

//! The GUID of the external command with this ID, read from TabExtKom, in braces.
std::string GuidPrikazu(const TOrbeno& H, int kod);

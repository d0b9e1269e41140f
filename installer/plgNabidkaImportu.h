// The offer of the automatic import that ends an installation: the logic of plgAutoImport shown in its form.
#pragma once
#include <string>

#include "plgAutoImport.h"

//! The offer at the end of an installation: finds the new files and, when there are any, lets the user
//! choose in `TfrmPlgAutoImport`; a silent installation takes every new file as confirmed. The folder is
//! the one that holds the library unless given.
void AutomatickyImport(const TOrbeno& H, int legislativa, bool ticha, const std::string& slozkaPluginu = {},
                       const TPluginKonfigBase& konfigurace = Konfigurace());

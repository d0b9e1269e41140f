// The installation command of the host: the installation's steps (plgInstalace) run in their dialog.
#pragma once
#include <string>
#include <vector>

#include "plgKatalog.h"
#include "plgOrbeno.h"

//! True when a command-line parameter asks for a silent installation: at least three characters, "-" or "/"
//! first and "XX" in any case second and third.
bool ParametrTicheInstalace(const std::vector<std::string>& parametry);
//! The installation command of the host: the installation dialog, silent when asked or when the host process
//! was started so. An installation that did not complete (silent or not) fails with the error of the
//! statement that stopped it and the closing lines that say where it stopped and what to do.
void SpustInstalaci(const TOrbeno& H, TplgKatalog& katalog, bool ticha);

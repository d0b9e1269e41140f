// The installation's steps as the installation driver runs them, each for the database under test: step 1
// here, the synchronizers' steps from their own headers.
#pragma once
#include <string>

#include "Tx.h"
#include "plgKontext.h"
#include "plgOmezeniSync.h"
#include "plgRevize.h"
#include "plgTabulkySync.h"
#include "plgUProcSync.h"

//! Step 1: the change scripts newer than the installed version; false when a review was declined.
bool ProvedZmenoveSkripty(TKontextInstalace& k, IRevizeSkriptu& revize, const std::string& instalovana);

// The installation's steps as the installation driver runs them, each for the database under test.
#pragma once
#include <string>

#include "Tx.h"
#include "plgKontext.h"
#include "plgRevize.h"

//! Before the first step: every table definition's constraint list is completed and named, once per table.
void RozvinConstraints(TplgKatalog& k);

//! Step 1: the change scripts newer than the installed version; false when a review was declined.
bool ProvedZmenoveSkripty(TKontextInstalace& k, IRevizeSkriptu& revize, const std::string& instalovana);
//! Step 3: creates the missing tables after their own review; false when it was declined.
bool KrokChybejiciTabulky(TKontextInstalace& k, IRevizeSkriptu& revize);
//! Steps 4 to 9 and 11, 12: read the database under test and record the differences in the phase's collector.
void KrokSloupce(TKontextInstalace& k, Tx& tx);
void KrokKlice(TKontextInstalace& k, Tx& tx);
void KrokDefaultyAChecky(TKontextInstalace& k, Tx& tx);
void KrokCiziKlice(TKontextInstalace& k, Tx& tx);
void KrokTriggery(TKontextInstalace& k, Tx& tx);
void KrokIndexy(TKontextInstalace& k, Tx& tx);
void KrokUlozeneProcedury(TKontextInstalace& k, Tx& tx);
void KrokUzivatelskeFunkce(TKontextInstalace& k, Tx& tx);

// The installed-version gate: the plug-in information record in TabPluginInfo, its comparison with the
// library's version, and the journal entries of the installer.
#pragma once
#include <string>

#include "plgOrbeno.h"

//! What the database says about the installed plug-in.
struct TVerzeVDB {
  std::string Verze = "000000000000";  //!< storage form of the installed version
  bool ZmenyOK = false;                //!< the last installation finished all its changes
};

//! Reads the record; a missing row reads as "000000000000" and not complete.
TVerzeVDB CtiVerziVDatabazi(const TOrbeno& H);

//! The outcome of comparing an installed version with the library's.
enum TPorovnaniVerzi : int { pvShodna = 0, pvDatabazeNovejsi = 1, pvDatabazeStarsi = 2 };
//! 0 equal (without regard to case), 1 the database holds a newer version, 2 an older one or none.
TPorovnaniVerzi PorovnejVerzi(const std::string& instalovana);
//! The same against the storage form of another library version.
TPorovnaniVerzi PorovnejVerzi(const std::string& instalovana, const std::string& knihovna);

//! The statement that writes the record with this version and completion flag.
std::string SkriptZapisVerze(const std::string& verze, bool zmenyOK);

//! Writes a journal entry through the host's procedure: the system name, " - " and the text, cut to 255
//! characters.
void ZapisDoZurnalu(const TOrbeno& H, int druh, int kod, const std::string& text);
//! The statement `ZapisDoZurnalu` runs.
std::string SkriptZapisDoZurnalu(int druh, int kod, const std::string& text);

//! Refusal texts of the gate's verdicts 1 (database newer), 3 (installation needed), 4 (incomplete).
std::string TextDatabazeNovejsi(const std::string& instalovana);
std::string TextInstalaceNutna(const std::string& instalovana);
std::string TextInstalaceNedokoncena();

//! The gate's verdict for one call: refusal texts, empty when nothing is refused.
struct TStavInstalace {
  std::string OdmitnoutVse;      //!< refuses every command, the installation too
  std::string OdmitnoutPrikazy;  //!< refuses every command but the installation
};

//! The gate of a host call: a newer database refuses everything; an installation that is needed or
//! did not complete refuses every command but the installation.
TStavInstalace StavInstalace(const TOrbeno& H);

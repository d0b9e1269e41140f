// The run of one host call (`Spust`) and the steps that the subsystems above the core contribute to it.
#pragma once
#include <functional>
#include <string>

#include "plgKodyMenu.h"
#include "plgOrbeno.h"

//! The gate's verdict for one call: refusal texts, empty when nothing is refused.
struct TStavInstalace {
  std::string OdmitnoutVse;      //!< refuses every command, the installation too
  std::string OdmitnoutPrikazy;  //!< refuses every command but the installation
};

//! Steps of `Spust` that live in subsystems above the core; an empty step is skipped.
struct TKrokySpust {
  //! Step 3: catalog preparation and language selection.
  std::function<void(const TOrbeno&)> PripravDefinice;
  //! Step 4: the about box, and the translation form in either direction.
  std::function<void(const TOrbeno&)> OPluginu;
  std::function<void(const TOrbeno&, bool naWeb)> Preklady;
  //! Step 7: reads the installed version once; the verdict refuses at once (a newer database) or
  //! only after the installation command was ruled out (step 9: installation needed or incomplete).
  std::function<TStavInstalace(const TOrbeno&)> StavInstalace;
  //! Step 8: the installation dialog.
  std::function<void(const TOrbeno&, bool ticha)> Instalace;
  //! Step 10 for a browse command: create the action set and run the command with the GUID "{...}".
  std::function<void(const TOrbeno&, const std::string& guid)> SpustPrikaz;
};

TKrokySpust& KrokySpust();

//! One run of the plug-in object; throws EPlgChyba with the (translated) failure text.
void Spust(const TOrbeno& H);

//! The GUID of the external command with this ID, read from TabExtKom, in braces.
std::string GuidPrikazu(const TOrbeno& H, int kod);

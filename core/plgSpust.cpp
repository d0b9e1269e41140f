/*
 * Carries out one host call: Beh registers the host, prepares the plug-in and picks a single
 * branch by browse number and command code, while Spust turns failures into EPlgChyba. Subsystems
 * put their steps into the shared KrokySpust table before the run. The order of the checks decides
 * what still works: translations and the about box come before the version check, and the
 * installation comes between the two refusals.
 */
#include "plgSpust.h"

#include <new>
#include <system_error>

#include "TSpravceOrbenou.h"
#include "orbeno/IOrbeno.h"
#include "plgAplikace.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKonfig.h"
#include "plgVerze.h"

// The table is built on first use, so other units can fill it even during static initialisation.
TKrokySpust& KrokySpust() {
  static TKrokySpust k;
  return k;
}

std::string GuidPrikazu(const TOrbeno& H, int kod) {
  TObQuery q = H.OtevriSQL(Format(
      "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=%d", {kod}));
  std::string guid;
  // Without a matching row the text stays empty and the result is "{}".
  if (!q.Konec()) guid = q.Hodnota(0).toUtf8();
  return Format("{%s}", {guid});
}

namespace {

void Beh(const TOrbeno& H) {
  const TKrokySpust& k = KrokySpust();
  // H is registered for the whole run and unregistered however the run ends.
  SpravceOrbenou().PridejOrbeno(H);
  struct Odhlaseni {
    const TOrbeno& H;
    ~Odhlaseni() { SpravceOrbenou().OdeberOrbeno(H); }
  } odhlaseni{H};
  PrevezmiAplikaci(H);
  if (k.PripravDefinice) k.PripravDefinice(H);
  Konfigurace().VlastniInicializacePluginu(H);

  const int prehled = H.CisloPrehledu();
  const bool menu = prehled == orbeno::CisloPrehleduMenuPluginu;
  int kod = H.KodPrikazu();
  if (menu && (kod == kmPrekladyDoKnihoven || kod == kmPrekladyNaWeb)) {
    if (k.Preklady) k.Preklady(H, kod == kmPrekladyNaWeb);
    return;
  }
  if (menu && kod == kmOPluginu) {
    if (k.OPluginu) k.OPluginu(H);
    return;
  }
  KontrolaVerzi(H);
  const TStavInstalace stav = k.StavInstalace ? k.StavInstalace(H) : TStavInstalace{};
  if (!stav.OdmitnoutVse.empty()) throw EPlgChyba(stav.OdmitnoutVse);
  if (menu && (kod == kmInstalace || kod == kmTichaInstalace)) {
    if (k.Instalace) k.Instalace(H, kod == kmTichaInstalace);
    return;
  }
  // Tested after the installation branch, because a database that needs installing must still
  // accept that command.
  if (!stav.OdmitnoutPrikazy.empty()) throw EPlgChyba(stav.OdmitnoutPrikazy);

  if (kod == 0) {
    Konfigurace().ExtKomIDJeRovnoNule(H);
  } else if (kod == kmKonfigurace) {
    Konfigurace().PluginConfiguration(H);
  } else {
    // Other codes are looked up as IDs in TabExtKom; a menu code such as -1 sent from a different
    // browse lands here too.
    std::string guid = GuidPrikazu(H, kod);
    if (k.SpustPrikaz) k.SpustPrikaz(H, guid);
  }
}

}  // namespace

void Spust(const TOrbeno& H) {
  try {
    Beh(H);
  } catch (const EPlgChyba& e) {
    UvolniZamekObrazovky();
    throw EPlgChyba(HlaskaZCisla(e.what()));
  } catch (const std::system_error& e) {
    // Failures of the operating system travel on as ordinary failures with their text.
    UvolniZamekObrazovky();
    throw EPlgChyba(e.what());
  } catch (const std::bad_alloc& e) {
    // Must stand before the std::exception handler, its base class. The text passes unchanged,
    // without HlaskaZCisla.
    UvolniZamekObrazovky();
    throw EPlgChyba(e.what());
  } catch (const std::exception& e) {
    UvolniZamekObrazovky();
    throw EPlgChyba(HlaskaZCisla(e.what()));
  }
}

#include "plgSpust.h"

#include <new>
#include <system_error>

#include "TSpravceOrbenou.h"
#include "TfrmAbout.h"
#include "TfrmPreklady.h"
#include "orbeno/IOrbeno.h"
#include "plgAkce.h"
#include "plgAplikace.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKatalog.h"
#include "plgKodyMenu.h"
#include "plgKonfig.h"
#include "plgPrikazInstalace.h"
#include "plgVerze.h"
#include "plgVerzeVDB.h"

std::string GuidPrikazu(const TOrbeno& H, int kod) {
  TObQuery q = H.OtevriSQL(Format(
      "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=%d", {kod}));
  std::string guid;
  if (!q.Konec()) guid = q.Hodnota(0).toUtf8();
  return Format("{%s}", {guid});
}

namespace {

//! The about box with the installed state as the database records it.
void OPluginu(const TOrbeno& H) {
  const TVerzeVDB instalovana = CtiVerziVDatabazi(H);
  TfrmAbout form(Konfigurace());
  form.ShowModalEx(H, instalovana.Verze, instalovana.ZmenyOK);
}

void Beh(const TOrbeno& H, TplgKatalog& katalog) {
  // H is registered for the whole run and unregistered however the run ends.
  SpravceOrbenou().PridejOrbeno(H);
  struct Odhlaseni {
    const TOrbeno& H;
    ~Odhlaseni() { SpravceOrbenou().OdeberOrbeno(H); }
  } odhlaseni{H};
  PrevezmiAplikaci(H);
  // The catalog is checked and prepared once, and the user's languages chosen on every run.
  katalog.PripravDefinice(H);
  Konfigurace().VlastniInicializacePluginu(H);

  const int prehled = H.CisloPrehledu();
  const bool menu = prehled == orbeno::CisloPrehleduMenuPluginu;
  int kod = H.KodPrikazu();
  if (menu && (kod == kmPrekladyDoKnihoven || kod == kmPrekladyNaWeb)) {
    TfrmPreklady::go(H, kod == kmPrekladyNaWeb ? sphNaWeb : sphDoDLL);
    return;
  }
  if (menu && kod == kmOPluginu) {
    OPluginu(H);
    return;
  }
  KontrolaVerzi(H);
  // The installed version is read once: a newer database refuses at once, an installation that is needed
  // or incomplete only once the installation command was ruled out.
  const TStavInstalace stav = StavInstalace(H);
  if (!stav.OdmitnoutVse.empty()) throw EPlgChyba(stav.OdmitnoutVse);
  if (menu && (kod == kmInstalace || kod == kmTichaInstalace)) {
    SpustInstalaci(H, katalog, kod == kmTichaInstalace);
    return;
  }
  if (!stav.OdmitnoutPrikazy.empty()) throw EPlgChyba(stav.OdmitnoutPrikazy);

  if (kod == 0) {
    Konfigurace().ExtKomIDJeRovnoNule(H);
  } else if (kod == kmKonfigurace) {
    Konfigurace().PluginConfiguration(H);
  } else {
    // A browse command: its action set is created and runs the command with this GUID.
    SpustPrikazPrehledu(H, katalog, GuidPrikazu(H, kod));
  }
}

}  // namespace

void Spust(const TOrbeno& H) {
  Spust(H, Katalog());
}

void Spust(const TOrbeno& H, TplgKatalog& katalog) {
  try {
    Beh(H, katalog);
  } catch (const EPlgChyba& e) {
    UvolniZamekObrazovky();
    throw EPlgChyba(HlaskaZCisla(e.what()));
  } catch (const std::system_error& e) {
    // Failures of the operating system travel on as ordinary failures with their text.
    UvolniZamekObrazovky();
    throw EPlgChyba(e.what());
  } catch (const std::bad_alloc& e) {
    UvolniZamekObrazovky();
    throw EPlgChyba(e.what());
  } catch (const std::exception& e) {
    UvolniZamekObrazovky();
    throw EPlgChyba(HlaskaZCisla(e.what()));
  }
}

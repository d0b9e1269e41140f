#include "TdmPlgVorkan_StavSkladu.h"

#include "StitkyPomocne.h"
#include "TfrmNovaManJed.h"
#include "manjed/plgManJed.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"

TdmPlgVorkan_StavSkladu::TdmPlgVorkan_StavSkladu(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionGenNovouManJed", "Generování nové manipulační jednotky", true, "", kzpNikdy, 0, "",
             "{2073150F-760A-405A-8B53-E97A24C0A3B3}", [this] { ActionGenNovouManJed(); });
}

void TdmPlgVorkan_StavSkladu::ActionGenNovouManJed() {
  const std::optional<long long> id = AktualniID();
  if (!id) return;
  if (!stitky::SmiGenerovatStitky(FOrbeno)) return;
  std::string nazev;
  double mnozstvi = 0;
  if (!TfrmNovaManJed::go(FOrbeno, *id, nazev, mnozstvi)) return;

  TObQuery zbozi = FOrbeno.OtevriSQL(Format("select IDKmenZbozi from TabStavSkladu where ID=%d", {*id}));
  if (zbozi.Konec() || zbozi.Hodnota(0).isNullOrEmpty())
    throw EPlgChyba(Format("Stav skladu %d neexistuje.", {*id}));
  const long long idKmenZbozi = zbozi.Hodnota(0).toInt64();
  TObQuery konf =
      FOrbeno.OtevriSQL("select Kategorie1Rad, TiskFormManJed from GTabKonfiguraceUniKaprolint where ID=0");
  const Variant kategorie = konf.Konec() ? Variant::null() : konf.Hodnota(0);
  const Variant formular = konf.Konec() ? Variant::null() : konf.Hodnota(1);
  // Without a category the module would be asked for a unit of no category.
  if (kategorie.isNullOrEmpty() || kategorie.toUtf8().empty()) {
    FOrbeno.Informace("V konfiguraci pluginu není nastavena řada pro manipulační jednotku.");
    return;
  }

  TObQuery nova =
      FOrbeno.OtevriSQL("DECLARE @ret int\r" +
                        stitky::SqlNovaManJed("@ret", SqlNStr(kategorie.toUtf8()), FOrbeno.AktualniSklad()) +
                        "\r"
                        "SELECT @ret");
  if (nova.Konec() || nova.Hodnota(0).isNullOrEmpty() || nova.Hodnota(0).toInt64() == 0)
    throw EPlgChyba("Manipulační jednotku se nepodařilo vytvořit.");
  const long long idManJed = nova.Hodnota(0).toInt64();
  TObQuery obsah = FOrbeno.OtevriSQL(Format(
      "DECLARE @ret int\r"
      "EXEC @ret=%s @IDManJed=%d, @IDKmenZbozi=%d, @VyrCislo=%s, @Mnozstvi=%s, @KontrolaDuplicity=1, @PromazatNeaktivniPolozky=0, @GenerovatPohyb=1\r"
      "IF @@ERROR<>0 OR ISNULL(@ret,0)=0 SELECT 0 ELSE SELECT @ret",
      {manjed::procPolozkaManJed, idManJed, idKmenZbozi, SqlNStr(nazev), stitky::CisloSql(mnozstvi)}));
  // No label is printed for a unit whose goods the module did not take.
  if (obsah.Konec() || obsah.Hodnota(0).isNullOrEmpty() || obsah.Hodnota(0).toInt64() == 0)
    throw EPlgChyba("Obsah manipulační jednotky se nepodařilo vložit.");

  TObQuery prehled = FOrbeno.OtevriSQL(
      Format("select Cislo+100000 from TabObecnyPrehled where NazevSys=%s", {SqlNStr(manjed::vwManJed)}));
  if (prehled.Konec() || prehled.Hodnota(0).isNullOrEmpty())
    throw EPlgChyba(
        Format("Přehled manipulačních jednotek (%s) není v Orbenu registrován.", {manjed::vwManJed}));
  if (formular.isNullOrEmpty()) throw EPlgChyba("Není nastaven tiskový formulář v konfiguraci pluginu.");
  FOrbeno.Tisk(static_cast<int>(prehled.Hodnota(0).toInt64()), static_cast<int>(formular.toInt64()),
               Format("hvw_Vorkan_ManJed.ID=%d", {idManJed}));
  FOrbeno.Obnov(-1);
}

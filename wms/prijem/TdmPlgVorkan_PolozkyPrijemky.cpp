#include "TdmPlgVorkan_PolozkyPrijemky.h"

#include "NovaSarze.h"
#include "PolozkyPrijemkySql.h"
#include "TfrmNovaSarze.h"
#include "TfrmPaletizace.h"
#include "plgSqlPrikazy.h"
#include "plgText.h"
#include "spolecne/SkladPomocne.h"

namespace {

bool Jednicka(const TObQuery& q) {
  return q && !q.Konec() && spolecne::Cislo(q.Hodnota(0)) == 1;
}

}  // namespace

TdmPlgVorkan_PolozkyPrijemky::TdmPlgVorkan_PolozkyPrijemky(const TplgVytvoreniAkci& v)
    : TplgAkcePrehledu_Vorkan(v) {
  const char* const podmenu = "Příjem materiálů";
  PridejAkci("ActionNovaSarze", "Nová šarže", true, "", kzpNikdy, 16506, podmenu,
             "{33C1D549-ED23-4258-8BCC-87CCDB5E2C21}", [this] { ActionNovaSarze(); });
  PridejAkci("ActionPaletizace", "Paletizace", true, "", kzpNikdy, 16507, podmenu,
             "{163E07D0-AEAC-4590-9653-941F688ADF91}", [this] { ActionPaletizace(); });
  PridejAkci("ActionDoplnVyrCis", "Doplň výrobní čísla", true, "", kzpNikdy, 0, "",
             "{556E586F-27B0-45D2-B207-9D5E261BE847}", [this] { ActionDoplnVyrCis(); });
  PridejAkci("ActionSmazatManJed", "Smazat manipulační jednotky", true, "", kzpNikdy, 0, "",
             "{543EF0D1-0C42-44D6-A2A7-6354F5FBB259}", [this] { ActionSmazatManJed(); });
}

bool TdmPlgVorkan_PolozkyPrijemky::Realizovana(long long idPolozky) const {
  return Jednicka(FOrbeno.OtevriSQL(prijem::SqlPolozkaRealizovana(idPolozky)));
}

void TdmPlgVorkan_PolozkyPrijemky::PripravOznacene() {
  FOrbeno.SpustSQL(prijem::SqlPripravaOznacenych());
  OznaceneRadkyDoTabulky(FOrbeno, "#Oznacene", false);
}

void TdmPlgVorkan_PolozkyPrijemky::ActionNovaSarze() {
  const auto id = AktualniID();
  if (!id || Realizovana(*id)) return;
  std::string cislo, dodavatel;
  long long pocet = 1;
  double mnozstvi = 0;
  if (!TfrmNovaSarze::go(FOrbeno, cislo, dodavatel, pocet, mnozstvi)) return;

  std::vector<prijem::TSarzeZbozi> sarze;
  const std::string nazev = Orizni(cislo);
  for (TObQuery q = FOrbeno.OtevriSQL(prijem::SqlSarzeZbozi(*id, nazev)); q && !q.Konec(); q.Dalsi())
    sarze.push_back({q.Hodnota(0).toUtf8(), spolecne::Cislo(q.Hodnota(1)) == 1});
  const std::string unikatni = prijem::UnikatniNazevSarze(nazev, sarze);

  TObQuery q =
      FOrbeno.OtevriSQL(prijem::SqlNovaSarze(unikatni, dodavatel, *id, double(pocet) * mnozstvi, pocet));
  // A box that could not be filled stops the batch without an answer: that is a failure too.
  const long long vysledek = q && !q.Konec() ? spolecne::Cislo(q.Hodnota(0)) : 1;
  FOrbeno.Obnov(0);
  switch (vysledek) {
    case 0:
      break;
    case 2:
      FOrbeno.Informace("V konfiguraci pluginu nejsou nastaveny kategorie.");
      break;
    case 3:
      FOrbeno.Informace("V nastavení skladu není nastavena příjmová zóna.");
      break;
    default:
      FOrbeno.Informace("Při generování se vyskytla chyba.");
  }
}

void TdmPlgVorkan_PolozkyPrijemky::ActionPaletizace() {
  const auto id = AktualniID();
  if (!id) return;
  const bool realizovano = Realizovana(*id);
  const bool hlaska = !realizovano && Jednicka(FOrbeno.OtevriSQL(prijem::SqlMeneVBalenich(*id)));
  TfrmPaletizace::go(FOrbeno, realizovano, hlaska);
  FOrbeno.Obnov(0);
}

void TdmPlgVorkan_PolozkyPrijemky::ActionDoplnVyrCis() {
  const auto id = AktualniID();
  if (!id) return;
  PripravOznacene();
  std::vector<std::pair<long long, bool>> polozky;
  for (TObQuery q = FOrbeno.OtevriSQL(prijem::SqlOznacenePolozkyKDoplneni()); q && !q.Konec(); q.Dalsi())
    polozky.emplace_back(spolecne::Cislo(q.Hodnota(0)), spolecne::Cislo(q.Hodnota(1)) == 0);
  for (const auto& [polozka, jePrijem] : polozky) FOrbeno.SpustSQL(prijem::SqlDoplnVyrCis(polozka, jePrijem));
  FOrbeno.Obnov(0);
  FOrbeno.Informace("Akce byla dokončena.");
}

void TdmPlgVorkan_PolozkyPrijemky::ActionSmazatManJed() {
  const auto id = AktualniID();
  if (!id) return;
  PripravOznacene();
  std::vector<long long> polozky;
  for (TObQuery q = FOrbeno.OtevriSQL(prijem::SqlOznacenePolozkyKeSmazani()); q && !q.Konec(); q.Dalsi())
    polozky.push_back(spolecne::Cislo(q.Hodnota(0)));
  for (long long polozka : polozky) FOrbeno.SpustSQL(prijem::SqlSmazatManJed(polozka));
  FOrbeno.Obnov(0);
  FOrbeno.Informace("Akce byla provedena.");
}

// Procedures, functions and triggers: the catalog's texts against the database's, as CREATE, ALTER, DROP,
// ENABLE and rights statements in the phase's change collector.
#include "plgUProcSync.h"

#include <algorithm>
#include <functional>

#include "plgCelek.h"
#include "plgChyba.h"
#include "plgCteniObjektu.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"

namespace {

std::vector<TObjektVDB> serazene(std::vector<TObjektVDB> v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const TObjektVDB& a, const TObjektVDB& b) { return a.Klic < b.Klic; });
  return v;
}

/// Pairs the source list Z with the database list D, both sorted by key: equal keys match; else a source key
/// found later in D leaves the database entries before it over, a database key found later in Z makes the
/// source entries before it missing, and otherwise one of each is left over. The remaining source entries are
/// missing, the remaining database entries left over.
void sluc(const std::vector<TObjektVDB>& Z, const std::vector<TObjektVDB>& D,
          const std::function<void(const TObjektVDB&, const TObjektVDB&)>& shoda,
          const std::function<void(const TObjektVDB&)>& chybi,
          const std::function<void(const TObjektVDB&)>& zbyva) {
  std::size_t i = 0, j = 0;
  while (i < Z.size() && j < D.size()) {
    if (Z[i].Klic == D[j].Klic) {
      shoda(Z[i], D[j]);
      ++i;
      ++j;
      continue;
    }
    std::size_t k = j + 1;
    while (k < D.size() && D[k].Klic != Z[i].Klic) ++k;
    if (k < D.size()) {
      for (std::size_t x = j; x < k; ++x) zbyva(D[x]);
      shoda(Z[i], D[k]);
      j = k + 1;
      ++i;
      continue;
    }
    k = i + 1;
    while (k < Z.size() && Z[k].Klic != D[j].Klic) ++k;
    if (k < Z.size()) {
      for (std::size_t x = i; x < k; ++x) chybi(Z[x]);
      shoda(Z[k], D[j]);
      i = k + 1;
      ++j;
      continue;
    }
    zbyva(D[j]);
    chybi(Z[i]);
    ++i;
    ++j;
  }
  for (; i < Z.size(); ++i) chybi(Z[i]);
  for (; j < D.size(); ++j) zbyva(D[j]);
}

// The text from its n-th byte on (the leading "CREATE" is ASCII, so bytes are characters there).
std::string od(const std::string& text, std::size_t n) {
  return text.size() > n ? text.substr(n) : std::string();
}

struct THlaskyObjektu {
  TplgTxt Chybi, Prava, Zmena;
};
constexpr THlaskyObjektu kHlaskyProcedur{152, 153, 154};
constexpr THlaskyObjektu kHlaskyFunkci{155, 156, 157};

std::string prikazPrav(const std::string& klic) {
  return Format("GRANT ALL ON %s TO PUBLIC", {klic});
}

// Objects the catalog does not know stay in the database: nothing is dropped.
void porovnejProgramovatelne(TSberZmen& tx, const std::vector<TObjektVDB>& databaze,
                             const std::vector<TObjektVDB>& zdroj, const THlaskyObjektu& h) {
  sluc(
      serazene(zdroj), serazene(databaze),
      [&](const TObjektVDB& z, const TObjektVDB& d) {
        if (!TextyShodne(z.Radky, d.Radky))
          tx.PridejDoSL_UProc(z.Klic, Hlaska(h.Zmena), "ALTER " + od(SpojRadky(z.Radky), 7));
        // Rights revoked behind the plug-in's back, or never granted because an older installation
        // stopped between the creation and the grant: the grant alone completes the object.
        if (!d.PravaPublic) tx.PridejDoSL_UProc(z.Klic, "$PRAVA$" + Hlaska(h.Prava), prikazPrav(z.Klic));
      },
      [&](const TObjektVDB& z) {
        // The object and its rights are one unit, so that no cut can leave an object nobody may run. The
        // rights line shows that the unit grants them; it carries no statement of its own, as the grant
        // cannot run without the creation.
        tx.PridejDoSL_UProc(z.Klic, Hlaska(h.Chybi),
                            SkriptJakoCelek({SkriptVlastniDavka(SpojRadky(z.Radky)), prikazPrav(z.Klic)}));
        tx.PridejDoSL_UProc(z.Klic, "$PRAVA$" + Hlaska(h.Prava), "");
      },
      [](const TObjektVDB&) {});
}

// The table node of a trigger line: the table as its text names it, without the owner.
std::string tabulkaUzlu(const std::vector<std::string>& radky) {
  std::string t = TabulkaTriggeru(radky);
  if (StejneBezVelikosti(t.substr(0, 4), "DBO.")) t.erase(0, 4);
  return t;
}

std::string objektTriggeru(const std::vector<std::string>& radky) {
  return "$TRIGGER$" + JmenoTriggeru(radky);
}

}  // namespace

void KontrolujUlozeneProcedury(TSberZmen& tx, const std::vector<TObjektVDB>& databaze,
                               const std::vector<TObjektVDB>& zdroj) {
  porovnejProgramovatelne(tx, databaze, zdroj, kHlaskyProcedur);
}

void KontrolujUzivatelskeFunkce(TSberZmen& tx, const std::vector<TObjektVDB>& databaze,
                                const std::vector<TObjektVDB>& zdroj) {
  porovnejProgramovatelne(tx, databaze, zdroj, kHlaskyFunkci);
}

void KontrolujTriggers(TSberZmen& tx, const std::vector<TObjektVDB>& databaze) {
  if (!tx.Kontext()) throw EPlgChyba("Kontrola triggerů potřebuje kontext instalace.");
  sluc(
      serazene(ZdrojTriggeru(*tx.Kontext())), serazene(databaze),
      [&](const TObjektVDB& z, const TObjektVDB& d) {
        const std::string tabulka = tabulkaUzlu(z.Radky), objekt = objektTriggeru(z.Radky);
        if (!TextyShodne(z.Radky, d.Radky))
          tx.PridejDoSL_Tab(tabulka, objekt, Hlaska(161), Format("ALTER%s", {od(SpojRadky(z.Radky), 6)}),
                            prNaKonec);
        // Table and name come from the database's text: bracketed identifiers, the table without its owner.
        if (d.Vypnuto)
          tx.PridejDoSL_Tab(tabulka, objekt, Hlaska(160),
                            Format("ALTER TABLE %s ENABLE TRIGGER %s",
                                   {SqlJmeno(tabulkaUzlu(d.Radky)), SqlJmeno(JmenoTriggeru(d.Radky))}),
                            prPredKoncem);
      },
      [&](const TObjektVDB& z) {
        tx.PridejDoSL_Tab(tabulkaUzlu(z.Radky), objektTriggeru(z.Radky), Hlaska(158), SpojRadky(z.Radky),
                          prNaKonec);
      },
      [&](const TObjektVDB& d) {
        tx.PridejDoSL_Tab(tabulkaUzlu(d.Radky), objektTriggeru(d.Radky), Hlaska(159),
                          Format("DROP TRIGGER %s", {SqlJmeno(JmenoTriggeru(d.Radky))}), prZaZacatkem);
      });
}

void KrokTriggery(TKontextInstalace& k, TSberZmen& tx) {
  if (!tx.Kontext()) tx.SetKontext(k);
  NactiInstalovaneTabulky(k);
  KontrolujTriggers(tx, CtiTriggery(k));
}

void KrokUlozeneProcedury(TKontextInstalace& k, TSberZmen& tx) {
  const std::vector<TObjektVDB> zdroj = ZdrojUlozenychProcedur(k);
  KontrolujUlozeneProcedury(tx, CtiUlozeneProcedury(k, zdroj), zdroj);
}

void KrokUzivatelskeFunkce(TKontextInstalace& k, TSberZmen& tx) {
  const std::vector<TObjektVDB> zdroj = ZdrojUzivatelskychFunkci(k);
  KontrolujUzivatelskeFunkce(tx, CtiUzivatelskeFunkce(k, zdroj), zdroj);
}

// The constraint synchronizer: primary and unique keys (step 5), defaults and checks (step 6), foreign keys
// (step 7) and indexes (step 9).
#include "plgOmezeniSync.h"

#include <algorithm>
#include <cstring>

#include "plgCelek.h"
#include "plgChyba.h"
#include "plgCteniSchematu.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"
#include "plgTabulkySync.h"
#include "plgText.h"

namespace {

//! A constraint of the definitions with its table.
struct TOmezeniDef {
  // Points into the catalog, so its tables and their constraint lists must not change while a list
  // of these is in use.
  const TplgConstraintTabulky* C;
  std::string Tabulka;
};

// Collects the constraints of the given kinds from the tables installed in the database under
// test, sorted by upper-case name. The key, default, check and foreign key comparisons use this
// order directly; KontrolujIndex sorts again by table.
std::vector<TOmezeniDef> omezeniDefinic(const TKontextInstalace& k,
                                        std::initializer_list<TplgConstraint> typy) {
  std::vector<TOmezeniDef> out;
  for (std::size_t t = 1; t < k.K.Tabulky.size(); ++t) {
    const TplgTabulkaDef* d = k.K.DefiniceTabulky(static_cast<TplgTabulka>(t));
    if (!TabulkaSeInstaluje(d, k)) continue;
    for (const auto& c : d->Constraints)
      if (std::find(typy.begin(), typy.end(), c.Typ) != typy.end()) out.push_back({&c, d->JmenoSys});
  }
  // The key is the one seradPodleJmena uses for the server's list. The merge walks both lists side
  // by side, so the two orders must agree.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return Velka(a.C->JmenoSys) < Velka(b.C->JmenoSys); });
  return out;
}

template <class T>
void seradPodleJmena(std::vector<T>& v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const T& a, const T& b) { return Velka(a.Jmeno) < Velka(b.Jmeno); });
}

std::string odstranPrvni(std::string s, const std::string& co) {
  if (co.empty()) return s;
  std::size_t p = s.find(co);
  if (p != std::string::npos) s.erase(p, co.size());
  return s;
}

std::string odstranVse(std::string s, const std::string& co) {
  // An empty text is found at position 0 every time and erasing it changes nothing, so without
  // this return the loop would not end.
  if (co.empty()) return s;
  // The search restarts at the beginning after each erasure, so an occurrence formed by joining
  // the remains goes too: removing AB from AABB leaves nothing.
  for (std::size_t p; (p = s.find(co)) != std::string::npos;) s.erase(p, co.size());
  return s;
}

// Splits at any one of the separator characters and drops empty pieces: "1, 2" split by ", " gives
// "1" and "2", with nothing for the gap between comma and blank.
std::vector<std::string> rozdel(const std::string& s, const char* oddelovace) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (std::strchr(oddelovace, c)) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

//! Does the server's check text say what the definition says? (Upper-case texts.)
bool checkShodny(const std::string& db, const std::string& def, const std::string& sloupce, int verze) {
  if (VyrazyShodne(db, def, verze)) return true;
  if (def.find(" IN ") != std::string::npos || def.find(" IN(") != std::string::npos) {
    // The server keeps an IN list as OR-joined equalities, in an order of its own.
    std::size_t p = def.find(" IN ") != std::string::npos ? def.find(" IN ") : def.find(" IN(");
    // Reduces the definition to its bare values. With column STAV, "STAV IN (1,2)" becomes "STAV
    // (1,2)", then " (1,2)", then " 1,2", and the split gives "1" and "2".
    std::string d = def;
    d.erase(p + 1, 3);  // the word IN and the character after it
    d = odstranPrvni(d, sloupce);
    d = BezZnaku(d, "()");
    std::vector<std::string> hodnoty = rozdel(d, ", ");
    std::string text = BezZnaku(db, "()");
    // The major version sits in the top byte of the version number. From 9 on the pattern has no
    // blanks around the equals sign, before that it has them; a wrong pattern would find no value
    // at all.
    const std::string vzor =
        (((static_cast<unsigned>(verze) >> 24) & 0xFF) >= 9) ? "[" + sloupce + "]=" : "[" + sloupce + "] = ";
    // Takes the server's equalities one by one and strikes each value off the definition's list,
    // so order does not matter. "[STAV]=2 OR [STAV]=1" yields 2, then 1; a value the definition
    // lacks ends the comparison as different.
    for (std::size_t q; (q = text.find(vzor)) != std::string::npos;) {
      text = text.substr(q + vzor.size());
      std::size_t konec = text.find(" OR ");
      std::string hodnota = BezZnaku(text.substr(0, konec), " ");
      text = konec == std::string::npos ? std::string() : text.substr(konec);
      auto it = std::find(hodnoty.begin(), hodnoty.end(), hodnota);
      if (it == hodnoty.end()) return false;
      hodnoty.erase(it);
    }
    // Values left over are missing on the server: a definition of 1, 2, 3 against a stored 1, 2
    // leaves 3 and counts as a change.
    return hodnoty.empty();
  }
  if (def.find(" BETWEEN ") != std::string::npos) {
    std::string d = def;
    // The server keeps BETWEEN as two comparisons, so the definition is rewritten that way. "POCET
    // BETWEEN 1 AND 9" becomes " 1 AND 9", giving the bounds 1 and 9 and the text "([POCET] >= 1
    // AND [POCET] <= 9)".
    d.erase(d.find(" BETWEEN ") + 1, 8);  // the word BETWEEN and the blank after it
    d = odstranPrvni(d, sloupce);
    std::size_t a = d.find(" AND ");
    std::string dolni = BezZnaku(d.substr(0, a), " ");
    std::string horni = a == std::string::npos ? std::string() : BezZnaku(d.substr(a + 5), " ");
    return VyrazyShodne(db, "([" + sloupce + "] >= " + dolni + " AND [" + sloupce + "] <= " + horni + ")",
                        verze);
  }
  // The last attempt ignores blanks and square brackets on both sides and parentheses in the
  // server's text, first with the column name kept, then with it taken out.
  std::string d = BezZnaku(def, " []");
  std::string t = BezZnaku(db, " []()");
  if (d == t) return true;
  return odstranVse(t, sloupce) == odstranVse(d, sloupce) || odstranVse(t, sloupce) == d;
}

//! Drops a constraint the database holds and the catalog does not: its table and name are the server's.
template <class T>
std::string prikazOdstranOmezeni(const T& d) {
  return Format("ALTER TABLE %s DROP CONSTRAINT %s", {SqlJmeno(d.FVlastniTabulka), SqlJmeno(d.Jmeno)});
}

//! A check the catalog declares cannot be added, nor enabled, while rows break it: the installation stops
//! before changing anything, saying how many rows stand in the way.
void zastavKdyzRadkyOdporuji(TSberZmen& tx, const std::string& tabulka, const TplgConstraintTabulky& c) {
  const int pocet = PocetRadku(tx.Orbeno(), tabulka, Format("NOT (%s)", {c.Vyraz}));
  if (pocet > 0) throw EPlgChyba(Format(Hlaska(177), {tabulka, c.JmenoSys, c.Vyraz, pocet}));
}

}  // namespace

void KontrolujOmezeni_PK_UQ(TSberZmen& tx, const std::vector<TPomConstraint>& databaze) {
  TKontextInstalace* const kontext = tx.Kontext();
  if (!kontext) return;
  TSynchronizaceTabulek& zmenySloupcu = tx.SynchronizaceTabulek();
  std::vector<TOmezeniDef> L = omezeniDefinic(*kontext, {coPrimaryKey, coUnique});
  // A primary key the catalog wants clustered that is not (a DBA's clustered index took its place) is
  // dropped and added again as one unit with what stands in the way.
  auto clustering = [&](std::size_t i, bool chybi) {
    const std::vector<std::string> p = zmenySloupcu.ObnovaClusteringu(L[i].Tabulka, L[i].C->JmenoSys, chybi);
    if (p.empty()) return false;
    tx.PridejDoSL_Tab(L[i].Tabulka, L[i].C->JmenoSys, Hlaska(chybi ? 148 : 149), SkriptJakoCelek(p),
                      prPredKoncem);
    return true;
  };
  std::vector<TPomConstraint> D = databaze;
  seradPodleJmena(D);
  SlucSerazene(
      L.size(), D.size(),
      [&](std::size_t i, std::size_t j) {
        return StejneBezVelikosti(L[i].C->JmenoSys, D[j].Jmeno) &&
               StejneBezVelikosti(L[i].Tabulka, D[j].FVlastniTabulka);
      },
      [&](std::size_t i, std::size_t) {
        if (L[i].C->Typ == coPrimaryKey) clustering(i, false);
      },
      [&](std::size_t i) {
        const std::string& jmeno = L[i].C->JmenoSys;
        if (zmenySloupcu.ObnovenZKatalogu(L[i].Tabulka, jmeno)) return;
        if (L[i].C->Typ == coPrimaryKey && clustering(i, true)) return;
        TJmenoOmezeni j = RozeberJmenoOmezeni(jmeno);
        std::string prikaz;
        if (j.Prefix == "PK")
          prikaz =
              Format("ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY (%s)", {j.Tabulka, jmeno, j.Atributy});
        else if (j.Prefix == "UQ")
          prikaz = Format("ALTER TABLE %s ADD CONSTRAINT %s UNIQUE (%s)", {j.Tabulka, jmeno, j.Atributy});
        tx.PridejDoSL_Tab(L[i].Tabulka, jmeno, Hlaska(148), prikaz, prPredKoncem);
      },
      [&](std::size_t j) {
        // A column's change or drop takes it away already.
        if (zmenySloupcu.OdstranenSekvenci(D[j].FVlastniTabulka, D[j].Jmeno)) return;
        tx.PridejDoSL_Tab(D[j].FVlastniTabulka, D[j].Jmeno, Hlaska(140), prikazOdstranOmezeni(D[j]),
                          prZaZacatkem);
      });
}

void KontrolujDefaultyChecky(TSberZmen& tx, const std::vector<TPomConstraint>& databaze) {
  TKontextInstalace* const kontext = tx.Kontext();
  if (!kontext) return;
  const TSynchronizaceTabulek& zmenySloupcu = tx.SynchronizaceTabulek();
  const int verze = kontext->VerzeServeru;
  std::vector<TOmezeniDef> L = omezeniDefinic(*kontext, {coCheck, coDefault});
  std::vector<TPomConstraint> D = databaze;
  seradPodleJmena(D);
  SlucSerazene(
      L.size(), D.size(),
      [&](std::size_t i, std::size_t j) {
        const std::string prefix = L[i].C->JmenoSys.substr(0, 2);
        return StejneBezVelikosti(L[i].C->JmenoSys, D[j].Jmeno) &&
               StejneBezVelikosti(L[i].Tabulka, D[j].FVlastniTabulka) && (prefix == "DF" || prefix == "CK");
      },
      [&](std::size_t i, std::size_t j) {
        const TplgConstraintTabulky& c = *L[i].C;
        // Dropped for a column's change and created again from the catalog: nothing left to compare.
        if (zmenySloupcu.OdstranenSekvenci(D[j].FVlastniTabulka, D[j].Jmeno)) return;
        const TJmenoOmezeni jm = RozeberJmenoOmezeni(c.JmenoSys);
        bool zmena = false;
        if (jm.Prefix == "DF") {
          std::string db =
              D[j].FVyraz.size() >= 2 ? D[j].FVyraz.substr(1, D[j].FVyraz.size() - 2) : D[j].FVyraz;
          zmena = !VyrazyShodne(db, c.Vyraz, verze);
          if (zmena) {
            tx.PridejDoSL_Tab(L[i].Tabulka, c.JmenoSys, Hlaska(149),
                              SkriptJakoCelek({Format("ALTER TABLE %s DROP CONSTRAINT %s",
                                                      {jm.Tabulka, SqlJmeno(D[j].Jmeno)}),
                                               Format("ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s",
                                                      {jm.Tabulka, c.JmenoSys, c.Vyraz, jm.Atributy})}),
                              prPredKoncem);
            // The server's definition is shown in the review; it never goes into a batch.
            tx.PridejUkazkuDoSL_Tab(L[i].Tabulka, c.JmenoSys, Hlaska(150),
                                    Format("/* ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s */",
                                           {jm.Tabulka, c.JmenoSys, D[j].FVyraz, jm.Atributy}));
          }
        } else {
          zmena = !checkShodny(Velka(D[j].FVyraz), Velka(c.Vyraz), Velka(jm.Atributy), verze);
          if (zmena || D[j].FBlokovano == 1) zastavKdyzRadkyOdporuji(tx, jm.Tabulka, c);
          if (zmena) {
            // The check is replaced whole or stays as it is.
            tx.PridejDoSL_Tab(L[i].Tabulka, c.JmenoSys, Hlaska(149),
                              SkriptJakoCelek({Format("ALTER TABLE %s DROP CONSTRAINT %s",
                                                      {jm.Tabulka, SqlJmeno(D[j].Jmeno)}),
                                               Format("ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)",
                                                      {jm.Tabulka, c.JmenoSys, c.Vyraz})}),
                              prPredKoncem);
            tx.PridejUkazkuDoSL_Tab(L[i].Tabulka, c.JmenoSys, Hlaska(150),
                                    Format("/* ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s) */",
                                           {jm.Tabulka, c.JmenoSys, D[j].FVyraz}));
          } else if (D[j].FBlokovano == 1) {
            tx.PridejDoSL_Tab(
                L[i].Tabulka, c.JmenoSys, Hlaska(151),
                Format("ALTER TABLE %s WITH CHECK CHECK CONSTRAINT %s", {jm.Tabulka, c.JmenoSys}),
                prPredKoncem);
          }
        }
      },
      [&](std::size_t i) {
        const TplgConstraintTabulky& c = *L[i].C;
        if (zmenySloupcu.ObnovenZKatalogu(L[i].Tabulka, c.JmenoSys)) return;
        const TJmenoOmezeni jm = RozeberJmenoOmezeni(c.JmenoSys);
        std::string prikaz;
        if (jm.Prefix == "CK") {
          // Rows are counted only over the columns the table has already.
          if (!zmenySloupcu.PridavaSloupce(jm.Tabulka)) zastavKdyzRadkyOdporuji(tx, jm.Tabulka, c);
          prikaz = Format("ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)", {jm.Tabulka, c.JmenoSys, c.Vyraz});
        } else if (jm.Prefix == "DF") {
          // A default added together with its new column is there already.
          if (tx.PridavanyDefault(c.JmenoSys)) return;
          prikaz = Format("ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s",
                          {jm.Tabulka, c.JmenoSys, c.Vyraz, jm.Atributy});
        }
        tx.PridejDoSL_Tab(L[i].Tabulka, c.JmenoSys, Hlaska(148), prikaz, prPredKoncem);
      },
      [&](std::size_t j) {
        // A column's change or drop takes it away already.
        if (zmenySloupcu.OdstranenSekvenci(D[j].FVlastniTabulka, D[j].Jmeno)) return;
        tx.PridejDoSL_Tab(D[j].FVlastniTabulka, D[j].Jmeno, Hlaska(140), prikazOdstranOmezeni(D[j]),
                          prZaZacatkem);
      });
}

namespace {
// Compares two column lists without regard to case, blanks or order: "A, B" and "b,a" both sort to
// A, B and are equal. A repeated name still counts, since the lists must have the same length.
bool stejneSeznamy(const std::string& a, const std::string& b) {
  std::vector<std::string> x = rozdel(Velka(a), ","), y = rozdel(Velka(b), ",");
  for (auto* v : {&x, &y})
    for (auto& s : *v) s = BezZnaku(s, " ");
  if (x == y) return true;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}
}  // namespace

void KontrolujOmezeni_FK(TSberZmen& tx, const std::vector<TPomConstraintFK>& databaze) {
  TKontextInstalace* const kontext = tx.Kontext();
  if (!kontext) return;
  const TSynchronizaceTabulek& zmenySloupcu = tx.SynchronizaceTabulek();
  std::vector<TOmezeniDef> L = omezeniDefinic(*kontext, {coForeignKey});
  std::vector<TPomConstraintFK> D = databaze;
  seradPodleJmena(D);
  SlucSerazene(
      L.size(), D.size(),
      [&](std::size_t i, std::size_t j) {
        const TplgConstraintTabulky& c = *L[i].C;
        return StejneBezVelikosti(c.JmenoSys, D[j].Jmeno) &&
               StejneBezVelikosti(RozeberJmenoOmezeni(c.JmenoSys).Tabulka, D[j].FVlastniTabulka) &&
               StejneBezVelikosti(c.CiziTabulka, D[j].FTabulka) &&
               stejneSeznamy(c.CiziAtributy, D[j].FAtributy);
      },
      [&](std::size_t i, std::size_t j) {
        if (D[j].FBlokovano == 1 && !zmenySloupcu.OdstranenSekvenci(D[j].FVlastniTabulka, D[j].Jmeno)) {
          const TJmenoOmezeni jm = RozeberJmenoOmezeni(L[i].C->JmenoSys);
          tx.PridejDoSL_Tab(
              L[i].Tabulka, L[i].C->JmenoSys, Hlaska(147),
              Format("ALTER TABLE %s WITH CHECK CHECK CONSTRAINT %s", {jm.Tabulka, L[i].C->JmenoSys}),
              prPredKoncem);
        }
      },
      [&](std::size_t i) {
        const TplgConstraintTabulky& c = *L[i].C;
        if (zmenySloupcu.ObnovenZKatalogu(L[i].Tabulka, c.JmenoSys)) return;
        const TJmenoOmezeni jm = RozeberJmenoOmezeni(c.JmenoSys);
        std::string prikaz;
        if (jm.Prefix == "FK")
          prikaz = Format("ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)",
                          {jm.Tabulka, c.JmenoSys, jm.Atributy, c.CiziTabulka, c.CiziAtributy});
        tx.PridejDoSL_Tab(L[i].Tabulka, c.JmenoSys, Hlaska(148), prikaz, prPredKoncem);
      },
      [&](std::size_t j) {
        // A column's change or drop takes it away already.
        if (zmenySloupcu.OdstranenSekvenci(D[j].FVlastniTabulka, D[j].Jmeno)) return;
        tx.PridejDoSL_Tab(D[j].FVlastniTabulka, D[j].Jmeno, Hlaska(140), prikazOdstranOmezeni(D[j]),
                          prZaZacatkem);
      });
}

void KontrolujIndex(TSberZmen& tx, const std::vector<TIndexKontrola>& databaze) {
  TKontextInstalace* const kontext = tx.Kontext();
  if (!kontext) return;
  const TSynchronizaceTabulek& zmenySloupcu = tx.SynchronizaceTabulek();
  std::vector<TIndexKontrola> L;
  for (const TOmezeniDef& o : omezeniDefinic(*kontext, {coIndex, coIndexClustered}))
    L.push_back(TIndexKontrola{o.Tabulka, o.C->JmenoSys, o.C->Atributy, o.C->Typ == coIndexClustered});
  auto podleTabulky = [](const TIndexKontrola& a, const TIndexKontrola& b) {
    return Velka(a.Tabulka) < Velka(b.Tabulka);
  };
  std::stable_sort(L.begin(), L.end(), podleTabulky);
  std::vector<TIndexKontrola> D = databaze;
  // Indexes that a column's change drops and creates again from the catalog are settled already; those it
  // creates again as they were are compared as they were.
  std::erase_if(
      L, [&](const TIndexKontrola& ix) { return zmenySloupcu.ObnovenZKatalogu(ix.Tabulka, ix.Jmeno); });
  std::erase_if(D, [&](const TIndexKontrola& ix) {
    return zmenySloupcu.OdstranenSekvenci(ix.Tabulka, ix.Jmeno) &&
           !zmenySloupcu.ObnovenJakBylo(ix.Tabulka, ix.Jmeno);
  });
  std::stable_sort(D.begin(), D.end(), podleTabulky);

  auto vytvor = [&](const TIndexKontrola& ix, const std::string& zprava, const std::string& pred) {
    const std::string vytvoreni =
        Format("%s CREATE %s INDEX %s ON %s (%s)",
               {"", ix.Clustered ? "CLUSTERED" : "NONCLUSTERED", ix.Jmeno, ix.Tabulka, ix.Atributy});
    // An index dropped to be created anew is replaced whole or stays as it is.
    tx.PridejDoSL_Tab(ix.Tabulka, ix.Jmeno, zprava,
                      pred.empty() ? vytvoreni : SkriptJakoCelek({pred, vytvoreni}), prPredKoncem);
  };
  std::size_t k = 0, j = 0;
  while (k < L.size() && j < D.size()) {
    const std::string tl = Velka(L[k].Tabulka), td = Velka(D[j].Tabulka);
    if (tl < td) {
      vytvor(L[k++], Hlaska(17), "");
      continue;
    }
    if (tl > td) {
      ++j;
      continue;
    }
    std::size_t n = j;
    while (n < D.size() && Velka(D[n].Tabulka) == tl && !StejneBezVelikosti(D[n].Atributy, L[k].Atributy))
      ++n;
    if (n >= D.size() || Velka(D[n].Tabulka) != tl) {
      // An index of the table that holds the definition's name over other columns would make the creation
      // fail: it is dropped and created again, as a changed index.
      std::size_t stejneJmeno = j;
      while (stejneJmeno < D.size() && Velka(D[stejneJmeno].Tabulka) == tl &&
             !StejneBezVelikosti(D[stejneJmeno].Jmeno, L[k].Jmeno))
        ++stejneJmeno;
      if (stejneJmeno < D.size() && Velka(D[stejneJmeno].Tabulka) == tl) {
        vytvor(L[k], Hlaska(16), Format("DROP INDEX %s.%s", {L[k].Tabulka, L[k].Jmeno}));
        D.erase(D.begin() + static_cast<std::ptrdiff_t>(stejneJmeno));
      } else {
        vytvor(L[k], Hlaska(17), "");
      }
    } else {
      if (!StejneBezVelikosti(D[n].Jmeno, L[k].Jmeno))
        tx.PridejDoSL_Tab(L[k].Tabulka, L[k].Jmeno, Hlaska(162),
                          Format("EXEC sp_rename %s, %s, 'INDEX' ",
                                 {SqlNStr(L[k].Tabulka + "." + SqlJmeno(D[n].Jmeno)), SqlNStr(L[k].Jmeno)}),
                          prPredKoncem);
      if (D[n].Clustered != L[k].Clustered)
        vytvor(L[k], Hlaska(16), Format("DROP INDEX %s.%s", {L[k].Tabulka, L[k].Jmeno}));
      D.erase(D.begin() + static_cast<std::ptrdiff_t>(n));
    }
    ++k;
  }
  for (; k < L.size(); ++k) vytvor(L[k], Hlaska(17), "");
}

void KrokKlice(TKontextInstalace& k, TSberZmen& tx) {
  NactiInstalovaneTabulky(k);
  KontrolujOmezeni_PK_UQ(tx, CtiKlice(k));
}

void KrokDefaultyAChecky(TKontextInstalace& k, TSberZmen& tx) {
  NactiInstalovaneTabulky(k);
  KontrolujDefaultyChecky(tx, CtiDefaultyAChecky(k));
}

void KrokCiziKlice(TKontextInstalace& k, TSberZmen& tx) {
  NactiInstalovaneTabulky(k);
  KontrolujOmezeni_FK(tx, CtiCiziKlice(k));
}

void KrokIndexy(TKontextInstalace& k, TSberZmen& tx) {
  NactiInstalovaneTabulky(k);
  KontrolujIndex(tx, CtiIndexy(k));
}

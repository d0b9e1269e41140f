// Helpers of the catalog tests: a throwing fatal-error handler and a small sound catalog to break.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "plgFatal.h"
#include "plgKatalog.h"

namespace katalog_test {

//! The text a build error would show in its box.
struct EChybaBuildu : std::runtime_error {
  using std::runtime_error::runtime_error;
};

//! Makes build errors throw EChybaBuildu for the lifetime of the object.
class TZachytChyb {
 public:
  TZachytChyb() : FPredchozi(NastavChybaBuilduHandler([](const std::string& t) { throw EChybaBuildu(t); })) {}
  ~TZachytChyb() { NastavChybaBuilduHandler(std::move(FPredchozi)); }

 private:
  TChybaBuilduHandler FPredchozi;
};

//! The text of the build error that `akce` raises, or "(no error)".
inline std::string ChybaZ(const std::function<void()>& akce) {
  TZachytChyb zachyt;
  try {
    akce();
  } catch (const EChybaBuildu& e) {
    return e.what();
  }
  return "(no error)";
}

enum : int { tPrvni = 1, tDruha = 2 };
enum : int { bPrvni = 1, bDruhy = 2 };
enum : int { sdPrvni = 1 };

//! A sound catalog: two tables (ID, Autor, Nazev), two overviews (the second in a folder), one of
//! every numbered record, the core's messages; the test breaks one record.
inline TplgKatalog MalyKatalog() {
  TplgKatalog k;
  k.PrefixTabulek = "GTab";
  k.IdentifikatorPluginu = "";
  auto tabulka = [](int id, const std::string& jmeno) {
    TplgTabulkaDef t;
    t.SelfIdent = id;
    t.JmenoSys = jmeno;
    t.Jmeno = "Tabulka " + jmeno;
    t.Atributy = {
        {.JmenoSys = "ID", .UTyp = plg_utaSystemoveCislo},
        {.JmenoSys = "Nazev", .JmenoVerejne = "Název", .Typ = taNVarChar, .Delka = 40, .Verejny = vTrue},
        {.UTyp = plg_utaAutor},
    };
    return t;
  };
  k.Tabulky = {std::nullopt, tabulka(tPrvni, "GTabPrvni"), tabulka(tDruha, "GTabDruha")};
  k.Soudky = {{}, {.SelfIdent = sdPrvni, .Jmeno = "WMS"}};
  k.Browse = {{},
              {.SelfIdent = bPrvni, .Jmeno = "*", .HlavniTabulka = tPrvni, .JmenoView = "hvw_GTabPrvni",
               .DefiniceView = "SELECT * FROM GTabPrvni", .SELECT = "*", .DMAkceClass = "TAkcePrvni",
               .GUID_ActionEdit = "{201E0B44-7901-475E-80DA-962304CBDBC9}"},
              {.SelfIdent = bDruhy, .Jmeno = "Druhý přehled", .HlavniTabulka = tDruha, .JmenoView = "hvw_GTabDruha",
               .DefiniceView = "SELECT * FROM GTabDruha", .SELECT = "Nazev", .Soudek = sdPrvni}};
  k.ExtAkce = {{}, {.BrowseID = 45, .DMAkceClass = "TAkceHost45"}};
  k.ExtAttr = {{},
               {.JmenoTabulky = "TabKmenZbozi", .JmenoSys = "_DobaSuseni", .JmenoVerejne = "Doba sušení [hod]",
                .Typ = taNumeric_19_6, .Verejny = true, .TypExtAtr = eaNormal, .ExtEd_Zalozka = "WMS"}};
  k.ExtTrigger = {{},
                  {.JmenoTabulky = "TabUmisteni",
                   .TriggerSkript = "CREATE TRIGGER et_TabUmisteni_Kod ON TabUmisteni FOR insert, update \rAS \r"}};
  k.Vazby = {{},
             {.GUIDVazby = "{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}", .TabLStr = "hvw_GTabPrvni",
              .NazevLP = "Hlavička dokladu", .NazevLPSys = "HlavDok", .TypLP = tv11, .TabPStr = "TabDokladyZbozi",
              .NazevPL = "x", .NazevPLSys = "x", .TypPL = tvZadny, .Join = "(hvw_GTabPrvni.ID=TabDokladyZbozi.ID)"}};
  k.Zmeny = {{}};
  k.UProc = {{}, {.Text = "CREATE PROCEDURE dbo.duv_Test AS SELECT 1"}};
  k.Funkce = {{}};
  return k;
}

}  // namespace katalog_test

namespace katalog_test {

//! One broken catalog: a name, the breaking change and the exact message the check must give.
struct TRozbity {
  const char* nazev;
  std::function<void(TplgKatalog&)> rozbij;
  std::string zprava;
};

//! Runs the self-check of a small catalog broken by each case and compares the messages.
inline void OverSelfCheck(const std::vector<TRozbity>& pripady) {
  for (const TRozbity& p : pripady) {
    TplgKatalog k = MalyKatalog();
    p.rozbij(k);
    EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), p.zprava) << p.nazev;
  }
}

}  // namespace katalog_test

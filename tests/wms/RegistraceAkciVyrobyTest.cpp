// The six action sets of production supply, deferred realization and inventories: the browse the catalogs
// give reaches its set, and the set's registration text holds its actions with their GUIDs, system names,
// captions, shortcuts and submenus.
#include <gtest/gtest.h>

#include "VyrobaARealizaceTestPomocne.h"
#include "plgAkce.h"
#include "plgExtAkce.h"
#include "realizace/TdmPlgVorkan_Inventury.h"
#include "realizace/TdmPlgVorkan_OdlozenaRealizace.h"
#include "realizace/TdmPlgVorkan_PolozkyInventury.h"
#include "vyroba/TdmPlgVorkan_PozadNaPreskladDoVyroby.h"
#include "vyroba/TdmPlgVorkan_PreskladneniAZajisteni.h"
#include "vyroba/TdmPlgVorkan_Prikaz.h"

namespace vyroba_test {
namespace {

// One expected action. Its strings are compared literally with the registration text, so the GUID
// keeps its braces and the caption its diacritics.
struct TAkceSady {
  std::string guid, nazevSys, nazev;
  // Zero means no shortcut and is expected in the text as NULL; another value is expected as its
  // decimal digits.
  int hotKey;
  // An empty string is still checked: the text must then hold an empty submenu literal.
  std::string podmenu;
};

// One row of the table: which browse to ask for, which class must come back and what that class
// must register.
struct TSada {
  const char* trida;
  int prehled;
  // Read only for browse numbers above 99999; rows with lower numbers leave it empty.
  std::string view;
  // In the order of registration, because the test pairs them with the text by index.
  std::vector<TAkceSady> akce;
  //! Actions of the framework registered before them (the browse's standard actions).
  std::size_t standardni = 0;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<TSada>& Sady() {
  static const std::vector<TSada> sady = {
      {"TdmPlgVorkan_PozadNaPreskladDoVyroby",
       100004,
       "hvw_GTabPozadNaPreskladDoVyroby",
       {{"{BA459C82-8E64-45AC-A19A-6654EEC2C9BF}", "ActionNovy", "Nový", 113, ""},
        {"{86288665-D5A7-4844-B26E-92E1335BCCD2}", "ActionUzavreniPozadavku", "Uzavření požadavku", 0, ""}},
       1},
      {"TdmPlgVorkan_PreskladneniAZajisteni",
       100003,
       "hvw_GTabPreskladneniAZajisteni",
       {{"{9FD33862-D207-4CA0-8E48-83B3ACADA24C}", "ActionGenerovatPozadavekPreskladneni",
         "Generovat požadavek na přeskladnění", 0, ""},
        {"{54D39BD8-A8B8-492E-A286-0DE2CAF110CC}", "ActionGenerovatPozadavekPreskladneniMnozstvi",
         "Generovat požadavek s určením množství", 0, ""}}},
      {"TdmPlgVorkan_Prikaz",
       11011,
       "",
       {{"{E0693AA6-CA2E-4BFF-AD61-5147BE04C03B}", "ActionPriraditBaleni", "Přiřadit kód balení", 0, ""},
        {"{E38968BE-54DB-40D4-859B-B9BA9B0DBA83}", "ActionZobrazManJed", "Zobrazení man. jed.", 0, ""}}},
      {"TdmPlgVorkan_OdlozenaRealizace",
       100002,
       "hvw_GTabOpozdenaRealizace",
       {{"{042302DD-AC33-4C36-B01E-A8B80FFF0505}", "ActionOdlozenaRealizace",
         "Realizace nezpracovaných záznamů", 0, ""},
        {"{A9D307D7-BED8-4D7B-B8E1-A009FF83BB19}", "ActionRealizovatRucne",
         "Ruční realizace vybraných záznamů", 0, ""}}},
      {"TdmPlgVorkan_Inventury",
       453,
       "",
       {{"{4F507A58-1913-48E0-A912-64080B98148B}", "ActionDoplnVyrCisPrijVyd",
         "Doplň výrobní čísla na příjem a výdej", 0, ""},
        {"{3C5A50F6-B314-4B40-863D-CF644A34CB01}", "ActionZneaktivniKorekci",
         "1. Deaktivace man. jed. (korekce)", 0, "Kompletní inventura"},
        {"{D131A151-A516-4B82-A73F-7E4C2BF13B20}", "ActionDoplnInvMnozstvi", "2. Doplň inventurní množství",
         0, "Kompletní inventura"}}},
      {"TdmPlgVorkan_PolozkyInventury",
       454,
       "",
       {{"{1E26D557-A946-40FC-86A9-FAB617570F5A}", "ActionNaplnitVS", "Naplnit virtuálním stavem skladu", 0,
         ""}}},
  };
  return sady;
}

//! The set the entry creates for the browse, as the catalog defines it.
std::unique_ptr<TplgAkcePrehledu> SadaPrehledu(const TOrbeno& H, const TplgKatalog& k, int cislo,
                                               const std::string& view) {
  TplgVytvoreniAkci v;
  // Numbers above 99999 are looked up by view name, as 100004 is; lower ones, such as 453, are
  // looked up among the external action definitions by BrowseID.
  if (cislo > 99999) {
    const TplgBrowse b = k.BrowseZeJmenaView(view);
    EXPECT_NE(b, bZadny) << view;
    v = Create(H, k, b, k.DefiniceBrowse(b)->EditorClass);
  } else {
    // Definitions are numbered from 1 and a null pointer ends the list. The loop doesn't stop at a
    // match, so with several definitions for one browse the last would win.
    for (int i = 1; const TplgExtAkceDef* d = k.DefiniceExtAkce(i); ++i)
      if (d->BrowseID == cislo) v = CreateTab(H, k, *d);
  }
  // The class name chosen by the catalog is the key to the class registry, and the same record is
  // passed on to create the object, which the caller then owns.
  return RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(v.JmenoTridy, v);
}

// The registration text cut at each action's GUID statement.
std::vector<std::string> Akce(const std::string& text) {
  // Text before the first marker is dropped. Each piece starts with the marker and runs up to the
  // next one, the last to the end of the text; without a marker the result is empty.
  std::vector<std::string> kusy;
  const std::string zacatek = "SET @GUID = ";
  for (std::size_t i = text.find(zacatek); i != std::string::npos;) {
    // Searching from i + 1 skips the marker just found; from i the same position would come back
    // and the loop would never end.
    const std::size_t dalsi = text.find(zacatek, i + 1);
    kusy.push_back(text.substr(i, dalsi == std::string::npos ? std::string::npos : dalsi - i));
    i = dalsi;
  }
  return kusy;
}

TEST(RegistraceAkciVyroby, EachBrowseOfTheCatalogsReachesItsSetWhoseTextHoldsItsActions) {
  ZapojPlugin();
  host_test::TKatalogVorkan katalog;
  host::ScriptedDatabase db;
  host_test::TSpojeni spojeni(db);
  for (const TSada& s : Sady()) {
    SCOPED_TRACE(s.trida);
    std::unique_ptr<TplgAkcePrehledu> sada = SadaPrehledu(spojeni.H(), katalog.kat, s.prehled, s.view);
    // A missing set ends the whole test here, since the lines below dereference it; the later rows
    // are then not checked.
    ASSERT_NE(sada, nullptr);
    EXPECT_EQ(sada->JmenoTridy(), s.trida);
    const std::string trida = s.trida;
    // The name reported by the object doesn't prove its C++ type, so the cast checks that too. The
    // last branch takes every name not listed above it, so a row for a new class needs its own
    // branch. The std::string copy makes == compare characters, not pointers.
    const bool spravna = trida == "TdmPlgVorkan_PozadNaPreskladDoVyroby"
                             ? dynamic_cast<TdmPlgVorkan_PozadNaPreskladDoVyroby*>(sada.get()) != nullptr
                         : trida == "TdmPlgVorkan_PreskladneniAZajisteni"
                             ? dynamic_cast<TdmPlgVorkan_PreskladneniAZajisteni*>(sada.get()) != nullptr
                         : trida == "TdmPlgVorkan_Prikaz"
                             ? dynamic_cast<TdmPlgVorkan_Prikaz*>(sada.get()) != nullptr
                         : trida == "TdmPlgVorkan_OdlozenaRealizace"
                             ? dynamic_cast<TdmPlgVorkan_OdlozenaRealizace*>(sada.get()) != nullptr
                         : trida == "TdmPlgVorkan_Inventury"
                             ? dynamic_cast<TdmPlgVorkan_Inventury*>(sada.get()) != nullptr
                             : dynamic_cast<TdmPlgVorkan_PolozkyInventury*>(sada.get()) != nullptr;
    EXPECT_TRUE(spravna);

    // Given this GUID, SpustAkci returns the registration text of the whole set.
    const std::vector<std::string> akce = Akce(sada->SpustAkci(plgGUIDRegistraceAkci));
    // Fatal, because the loop indexes the pieces by these counts. For browse 100004 it expects 1 +
    // 2 = 3 pieces, and its own actions are read from indexes 1 and 2.
    ASSERT_EQ(akce.size(), s.standardni + s.akce.size());
    for (std::size_t i = 0; i < s.akce.size(); ++i) {
      const TAkceSady& a = s.akce[i];
      const std::string& text = akce[s.standardni + i];
      SCOPED_TRACE(a.nazevSys);
      // rfind from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(text.rfind("SET @GUID = CAST(CAST(N'" + a.guid + "' AS uniqueidentifier) AS BINARY(16))", 0),
                0u);
      // The leading \r and the closing quote with its comma make the whole caption match, not just
      // a part of it.
      EXPECT_NE(text.find("\rPopis=N'" + a.nazev + "',"), std::string::npos);
      EXPECT_NE(text.find("\rUP=N'" + a.nazevSys + ".GO',"), std::string::npos);
      // With 113 the text must hold ISNULL(113,HotKey); with 0 it must hold ISNULL(NULL,HotKey),
      // which in T-SQL keeps the value already stored in the row.
      EXPECT_NE(text.find("\rHotKey=ISNULL(" + (a.hotKey ? std::to_string(a.hotKey) : std::string("NULL")) +
                          ",HotKey),"),
                std::string::npos);
      EXPECT_NE(text.find("\rNazevPodmenu=N'" + a.podmenu + "',"), std::string::npos);
      EXPECT_NE(text.find("\rVerejnaAkce=1\r"), std::string::npos);
      // The checks above look at the column assignments of the UPDATE; this one looks at the
      // INSERT, so that a new row gets the same caption and system name as an updated one.
      EXPECT_NE(text.find("Parametry)\rVALUES(3,@Cislo,@GUID,N'" + a.nazev + "',N'" + a.nazevSys + ".GO',0,"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vyroba_test

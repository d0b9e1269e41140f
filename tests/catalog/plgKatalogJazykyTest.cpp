// The catalog preparation against the host substitute: the user's languages from TabUziv, the language
// switch, the translations of every catalog's texts, host names of host attributes, the legislation code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "HostTestPomocne.h"
#include "KatalogTestPomocne.h"
#include "plgOrbeno.h"

using namespace katalog_test;

namespace {

// Holds one catalog and one scripted host connection per test. The constructor adds texts to the
// catalog that come from message numbers, from the host or from another entry's name. Spust then
// describes the user to the host and runs the preparation, and the tests read the catalog, the
// executed statements and the transcript of host calls.
struct KatalogJazyky : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  // A language state of its own whose library folder holds no language library: language 4 is then
  // the built-in Slovak.
  TplgJazyky jazyky;
  // Declared after jazyky and therefore destroyed before it, which matters because the catalog
  // keeps a plain pointer to that state.
  TplgKatalog k = MalyKatalog();
  TZachytChyb zachyt;

  KatalogJazyky() {
    // The host's own texts for the attribute behind plg_utaSkupZbo. The pairs of the conversion
    // are separated by a CR.
    answers = host::Answers::fromJson({
        {"NazevAtributu", {{"TabKmenZbozi.SkupZbo", "Skupina zboží"}}},
        {"KonverzeAtributu", {{"TabKmenZbozi.SkupZbo", "001=Materiál\r002=Výrobek"}}},
    });
    jazyky.NastavSlozku((std::filesystem::temp_directory_path() / "katalog_bez_jazyku").string());
    k.JazykoveObjekty = &jazyky;
    TplgTabulkaDef& t = *k.Tabulky[tPrvni];
    t.JmenoTxt = 51;  // "Název" / "Názov"
    // Neither of the two new attributes gets a name here: the kind supplies the system name, and
    // the public name follows from a message or from the host.
    t.Atributy.push_back({.UTyp = plg_utaDatPorizeni});
    t.Atributy.push_back({.UTyp = plg_utaSkupZbo});
    k.Browse[bDruhy].JmenoTxt = 92;  // "Externí atributy" / "Externé atribúty"
    // Becomes relation 2. Its left name comes from message 91. Its right name is left empty, so it
    // has to be taken from the overview hvw_GTabDruha, which itself is named by message 92.
    k.Vazby.push_back({.GUIDVazby = "{5F98062F-3E48-408F-B954-B4A71F2BB238}",
                       .TabLStr = "TabPrikaz",
                       .NazevLPTxt = 91,
                       .NazevLPSys = "Vazby",
                       .TypLP = tv11,
                       .TabPStr = "hvw_GTabDruha",
                       .NazevPLSys = "Zpet",
                       .TypPL = tv1N,
                       .Join = "(TabPrikaz.ID=hvw_GTabDruha.ID)"});
    k.ExtAttr[1].ExtEd_ZalozkaTxt = 15;  // "Zavřít" / "Zavrieť"
  }

  // radek says whether the user has a row in TabUziv; jazyk matters only if so. The environment is
  // set anew on each call, so a test can run the preparation twice with different users on the
  // same catalog.
  void Spust(bool radek, int jazyk = 1) {
    host::DatabaseEnvironment env;
    env.hasLanguages = radek;
    env.language = jazyk;
    env.language2 = -1;
    env.hasLegislation = true;
    env.legislation = 7;
    db.setEnvironment(env);
    k.PripravDefinice(spojeni.H());
  }

  // Counts statements whose text is identical to sql; a change in spacing alone would make the
  // count 0.
  int Pocet(const std::string& sql) const {
    return int(std::count(db.executed().begin(), db.executed().end(), sql));
  }
  // Dereferences the result of the look-up, so the attribute must exist in the first table.
  const TplgAtributTabulky& Atribut(const char* jmeno) const { return *k.NajdiAtribut(tPrvni, jmeno); }
};

}  // namespace

TEST_F(KatalogJazyky, AUserWithLanguage4GetsTheSlovakTextsInEveryCatalog) {
  Spust(true, 4);
  EXPECT_EQ(jazyky.Hlaska(3), "Uložiť zmeny ?");
  EXPECT_EQ(jazyky.Hlaska(73), "Systémové číslo");  // no Slovak text: the Czech one
  EXPECT_EQ(k.PosledniJazyky(), (TplgParJazyku{4, -1}));

  EXPECT_EQ(k.DefiniceTabulky(tPrvni)->Jmeno, "Názov");
  // This table has no message number, so its written name survives in any language.
  EXPECT_EQ(k.DefiniceTabulky(tDruha)->Jmeno, "Tabulka GTabDruha");
  EXPECT_EQ(Atribut("DatPorizeni").JmenoVerejne, "Dátum vytvorenia");
  EXPECT_EQ(Atribut("Autor").JmenoVerejne, "Autor");
  EXPECT_EQ(Atribut("Nazev").JmenoVerejne, "Název");    // no message: as written
  EXPECT_EQ(k.DefiniceBrowse(bPrvni)->Jmeno, "Názov");  // "*": the main table's name
  EXPECT_EQ(k.DefiniceBrowse(bDruhy)->Jmeno, "Externé atribúty");
  EXPECT_EQ(k.DefiniceVazby(2)->NazevLP, "Definované väzby");
  EXPECT_EQ(k.DefiniceVazby(2)->NazevPL, "Externé atribúty");  // empty: the overview's name
  EXPECT_EQ(k.DefiniceExtAtributu(1)->ExtEd_Zalozka, "Zavrieť");
  EXPECT_EQ(k.DefiniceExtAtributu(1)->JmenoVerejne, "Doba sušení [hod]");
}

TEST_F(KatalogJazyky, AUserWithoutARowGetsCzech) {
  Spust(false);
  EXPECT_EQ(Pocet("SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()"), 1);
  // A missing row is no error: it gives language 1 with no second language, the same pair as a row
  // holding 1 and -1.
  EXPECT_EQ(k.PosledniJazyky(), (TplgParJazyku{1, -1}));
  EXPECT_EQ(jazyky.Rezim(), TplgRezimHledani::JenTabulka);
  EXPECT_EQ(jazyky.Hlaska(3), "Uložit změny ?");
  EXPECT_EQ(k.DefiniceTabulky(tPrvni)->Jmeno, "Název");
  EXPECT_EQ(Atribut("DatPorizeni").JmenoVerejne, "Datum pořízení");
  EXPECT_EQ(Atribut("ID").JmenoVerejneZkr, "Sys.č.");
  EXPECT_EQ(k.DefiniceBrowse(bDruhy)->Jmeno, "Externí atributy");
  EXPECT_EQ(k.DefiniceVazby(2)->NazevLP, "Definované vazby");
  EXPECT_EQ(k.DefiniceExtAtributu(1)->ExtEd_Zalozka, "Zavřít");
}

TEST_F(KatalogJazyky, TakesNameAndConversionOfAHostAttributeFromTheHost) {
  Spust(false);
  EXPECT_EQ(Atribut("SkupZbo").JmenoVerejne, "Skupina zboží");
  EXPECT_EQ(Atribut("SkupZbo").Konverze, "001=Materiál\r002=Výrobek");
  // One request each shows that the host is not asked again for the attribute while a single
  // preparation runs.
  EXPECT_EQ(transcript.ofOp("NazevAtributu").size(), 1u);
  EXPECT_EQ(transcript.ofOp("KonverzeAtributu").size(), 1u);
}

TEST_F(KatalogJazyky, TranslatesOnceForTwoCallsWithTheSameLanguagesAndAgainWhenTheyChange) {
  Spust(true, 4);
  Spust(true, 4);
  // The languages are read on each call, since only then can a change be noticed. The translation
  // itself is skipped while the pair stays {4, -1}, hence two queries but one request for the
  // attribute name.
  EXPECT_EQ(Pocet("SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()"), 2);
  EXPECT_EQ(transcript.ofOp("NazevAtributu").size(), 1u);
  EXPECT_EQ(k.DefiniceTabulky(tPrvni)->Jmeno, "Názov");

  // The pair changes from {4, -1} to {1, -1}, which triggers a second translation.
  Spust(false);
  EXPECT_EQ(transcript.ofOp("NazevAtributu").size(), 2u);
  EXPECT_EQ(k.DefiniceTabulky(tPrvni)->Jmeno, "Název");
  // Names borrowed from another entry must be worked out again as well. If the first run had
  // overwritten the "*" or the empty name for good, the Slovak text would remain here.
  EXPECT_EQ(k.DefiniceBrowse(bPrvni)->Jmeno, "Název");
  EXPECT_EQ(k.DefiniceVazby(2)->NazevPL, "Externí atributy");
  EXPECT_EQ(jazyky.Hlaska(3), "Uložit změny ?");
}

TEST_F(KatalogJazyky, ReadsTheLegislationOnceAndPreparesTheStructureOnce) {
  Spust(false);
  Spust(true, 4);
  // Unlike the languages, the legislation code is kept after the first call, even though the
  // second call has another user.
  EXPECT_EQ(Pocet("SELECT Legislativa FROM TabHGlob"), 1);
  EXPECT_EQ(k.Legislativa(), 7);
  EXPECT_TRUE(k.BylSelfCheck());
  EXPECT_TRUE(k.JeStrukturaPripravena());
  // Three attributes of the small catalog plus the two added by the fixture. A second filling
  // would show up as a higher count.
  EXPECT_EQ(k.DefiniceTabulky(tPrvni)->PocetAtributu(), 5);  // filled once, not again
}

TEST_F(KatalogJazyky, StopsOnAnOverviewNameLongerThan50Characters) {
  // Without this the name would come from message 51 and the long text would not be used.
  k.Tabulky[tPrvni]->JmenoTxt = 0;
  // One character over the limit of 50. The overview bPrvni takes its name from this table, which
  // is why the message names the overview and not the table.
  k.Tabulky[tPrvni]->Jmeno = std::string(51, 'x');
  EXPECT_EQ(ChybaZ([&] { Spust(false); }),
            "Verejne jmeno prehledu nesmi byt delsi jak 50 znaku - unita plgBrowse (hvw_GTabPrvni)!");
}

TEST_F(KatalogJazyky, StopsOnRelationNamesMissingOrTooLong) {
  const std::string g = "{5F98062F-3E48-408F-B954-B4A71F2BB238}";
  struct Pripad {
    const char* nazev;
    std::function<void(TplgVztahDef&)> rozbij;
    std::string zprava;
  };
  // A name of 101 characters is one over the limit. The right name is missing only once TabPStr
  // points to TabKmenZbozi, which is no overview of this catalog and so has no name to lend.
  const std::vector<Pripad> pripady = {
      {"no_left_name", [](TplgVztahDef& v) { v.NazevLPTxt = 0; }, "Neni zadan nazev NazevLP - vazba " + g},
      {"left_101",
       [](TplgVztahDef& v) {
         v.NazevLPTxt = 0;
         v.NazevLP = std::string(101, 'a');
       },
       "NazevLP nesmi byt delsi jak 100 znaku - vazba " + g},
      {"no_right_name", [](TplgVztahDef& v) { v.TabPStr = "TabKmenZbozi"; },
       "Neni zadan nazev NazevPL - vazba " + g},
      {"right_101", [](TplgVztahDef& v) { v.NazevPL = std::string(101, 'b'); },
       "NazevPL nesmi byt delsi jak 100 znaku - vazba " + g},
  };
  for (const Pripad& p : pripady) {
    // Spust works on the fixture's own catalog and changes its state. Putting the copy back undoes
    // both the broken relation and the preparation done so far, so that the next case starts from
    // the beginning.
    TplgKatalog puvodni = k;
    p.rozbij(k.Vazby[2]);
    EXPECT_EQ(ChybaZ([&] { Spust(false); }), p.zprava) << p.nazev;
    k = puvodni;
  }
}

TEST_F(KatalogJazyky, StopsOnABrokenCatalogBeforeAskingTheHostAnything) {
  k.Browse[bDruhy].SELECT = "";
  EXPECT_EQ(ChybaZ([&] { Spust(true, 4); }),
            "Neni zadan SELECT pro view  - unita plgBrowse (hvw_GTabDruha) !");
  // The self-check comes before the first statement, so a broken catalog costs no query and leaves
  // the structure unprepared.
  EXPECT_TRUE(db.executed().empty());
  EXPECT_FALSE(k.JeStrukturaPripravena());
}

TEST_F(KatalogJazyky, LetsAHostErrorOnTheLanguagesPassAndTranslatesOnTheNextCall) {
  // The rule matches this one statement and is used up after a single hit, so the second Spust
  // gets a normal answer.
  host::ScriptedRule jednou;
  jednou.exact = "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()";
  jednou.error = host::SqlError(208, 16, "Invalid object name 'TabUziv'.");
  jednou.times = 1;
  db.add(jednou);
  try {
    Spust(true, 4);
    FAIL() << "no exception";
  } catch (const EPlgChyba& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid object name 'TabUziv'.");
  }
  // The structure is prepared before the languages are read, so it survives the failure. The
  // language pair is still unset, and that is what makes the next call translate instead of taking
  // the work as done.
  EXPECT_TRUE(k.JeStrukturaPripravena());
  EXPECT_EQ(k.PosledniJazyky(), std::nullopt);

  Spust(true, 4);
  EXPECT_EQ(k.PosledniJazyky(), (TplgParJazyku{4, -1}));
  EXPECT_EQ(k.DefiniceTabulky(tPrvni)->Jmeno, "Názov");
}

// The table catalog: the registry's self-check, inheritance, column kinds, attribute checks, look-ups.
#include <gtest/gtest.h>

#include "KatalogTestPomocne.h"
#include "plgKatalog.h"

using namespace katalog_test;

namespace {

// Runs the two steps in their normal order, the registry check first and then the filling of
// attributes, and hands over the finished catalog by value. The look-up tests need this state
// because inherited and kind-based attributes have their names only after the second step.
TplgKatalog Pripraveny() {
  TplgKatalog k = MalyKatalog();
  TZachytChyb zachyt;
  k.SelfCheck();
  k.PripravStrukturu();
  return k;
}

}  // namespace

TEST(TplgKatalogSelfCheck, AcceptsASoundCatalogOnceAndThenDoesNothing) {
  TplgKatalog k = MalyKatalog();
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
  EXPECT_TRUE(k.BylSelfCheck());
  // SelfIdent must equal the table's index, so 7 at index 1 would be refused if the check ran
  // again.
  k.Tabulky[1]->SelfIdent = 7;  // broken after the check: a second run does not look again
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}

TEST(TplgKatalogSelfCheck, RejectsBrokenTableRegistryEntries) {
  struct Pripad {
    const char* nazev;
    std::function<void(TplgKatalog&)> rozbij;
    std::string zprava;
  };
  // An entry without a definition or a name can only be reported by its index, the others also by
  // name. The required prefix is "GTab" plus the plugin identifier: with "Vo" it becomes "GTabVo",
  // and then the first table, GTabPrvni, already fails. Duplicates are found without regard to
  // case, and the later table is the one reported.
  const std::vector<Pripad> pripady = {
      {"missing_entry", [](TplgKatalog& k) { k.Tabulky[1].reset(); }, "Není definována tabulka - unita plgTable (1) !"},
      {"self_ident", [](TplgKatalog& k) { k.Tabulky[2]->SelfIdent = 1; },
       "Nesedí self-check - unita plgTable (2,GTabDruha) !"},
      {"no_system_name", [](TplgKatalog& k) { k.Tabulky[2]->JmenoSys = ""; },
       "Není zadáno systémové jméno tabulky - unita plgTable (2) !"},
      {"wrong_prefix", [](TplgKatalog& k) { k.Tabulky[2]->JmenoSys = "TabDruha"; },
       "Systémové jméno tabulky musí začínat 'GTab' - unita plgTable (TabDruha) !"},
      {"prefix_with_identifier", [](TplgKatalog& k) { k.IdentifikatorPluginu = "Vo"; },
       "Systémové jméno tabulky musí začínat 'GTabVo' - unita plgTable (GTabPrvni) !"},
      {"duplicate_any_case", [](TplgKatalog& k) { k.Tabulky[2]->JmenoSys = "GTabPRVNI"; },
       "Duplicitni definice tabulky - unita plgTable (GTabPRVNI) !"},
  };
  for (const Pripad& p : pripady) {
    // A new catalog for each case, so that one broken entry cannot hide the next and no earlier
    // check counts as done.
    TplgKatalog k = MalyKatalog();
    p.rozbij(k);
    EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), p.zprava) << p.nazev;
  }
}

TEST(TplgKatalogSelfCheck, LetsATemporaryTableSkipThePrefix) {
  TplgKatalog k = MalyKatalog();
  // The leading # marks a temporary table, which is exempt from the "GTab" prefix.
  k.Tabulky[2]->JmenoSys = "#Oznacene";
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}

TEST(TplgKatalogPriprava, FillsColumnKindsAndDefaultsLeavingGivenFieldsAlone) {
  TplgKatalog k = MalyKatalog();
  // Only this field is given by hand; the other values of the column must still come from its
  // kind.
  k.Tabulky[1]->Atributy[2].Delka = 64;  // an Autor of its own length
  TZachytChyb zachyt;
  k.PripravStrukturu();
  const TplgTabulkaDef& t = *k.DefiniceTabulky(tPrvni);
  ASSERT_EQ(t.PocetAtributu(), 3);

  const TplgAtributTabulky& id = t.Atributy[0];
  EXPECT_EQ(id.JmenoSys, "ID");
  EXPECT_EQ(id.Typ, taIdentity);
  EXPECT_EQ(id.PK_UQ, puPrimaryKey);
  EXPECT_EQ(id.JmenoVerejneTxt, 73);
  EXPECT_EQ(id.JmenoVerejneZkrTxt, 74);
  EXPECT_EQ(id.Vyzadovany, vTrue);
  EXPECT_EQ(id.Verejny, vFalse);
  EXPECT_EQ(id.NULL_, nNOTNULL);
  // The kind is cleared once its values have been copied, so the finished attribute no longer
  // refers to a template.
  EXPECT_EQ(id.UTyp, plg_utaZadny);

  const TplgAtributTabulky& autor = t.Atributy[2];
  EXPECT_EQ(autor.JmenoSys, "Autor");
  EXPECT_EQ(autor.Typ, taNVarChar);
  // The given length wins over the one of the template, while type, default and width below are
  // filled in from it.
  EXPECT_EQ(autor.Delka, 64);
  EXPECT_EQ(autor.ServerDEFAULT, "SUSER_SNAME()");
  EXPECT_EQ(autor.SirkaSloupce, 15);
  EXPECT_EQ(autor.Verejny, vTrue);
  EXPECT_EQ(autor.Vyzadovany, vFalse);

  const TplgAtributTabulky& nazev = t.Atributy[1];
  EXPECT_EQ(nazev.NULL_, nNOTNULL);
  // NOT NULL and required are separate settings: this column may not hold NULL, yet it is not
  // marked as required, unlike ID above.
  EXPECT_EQ(nazev.Vyzadovany, vFalse);
}

TEST(TplgKatalogPriprava, FormatsATemplateCheckWithTheColumnNameUnlessTheAttributeHasItsOwn) {
  TplgKatalog k = MalyKatalog();
  // %s is the place for the column's system name, so one template serves several columns: for Cena
  // the result is "[Cena]>=0".
  k.Sablony[plg_utaCena].Atribut.CHECK = "[%s]>=0";
  k.Tabulky[1]->Atributy.push_back({.JmenoSys = "Cena", .UTyp = plg_utaCena});
  // A check written at the attribute replaces that of the template as a whole; the two are not
  // joined.
  k.Tabulky[1]->Atributy.push_back({.JmenoSys = "Sleva", .UTyp = plg_utaCena, .CHECK = "[Sleva]<=100"});
  TZachytChyb zachyt;
  k.PripravStrukturu();
  EXPECT_EQ(k.NajdiAtribut(tPrvni, "Cena")->CHECK, "[Cena]>=0");
  EXPECT_EQ(k.NajdiAtribut(tPrvni, "Sleva")->CHECK, "[Sleva]<=100");
  // The default and the sum flag still come from the template, and the look-up ignores the case of
  // the name.
  EXPECT_EQ(k.NajdiAtribut(tPrvni, "cena")->ServerDEFAULT, "0.0");
  EXPECT_TRUE(k.NajdiAtribut(tPrvni, "CENA")->Sumovat);
}

TEST(TplgKatalogPriprava, InheritsTheAncestorsPreparedAttributesAfterItsOwn) {
  TplgKatalog k = MalyKatalog();
  TplgTabulkaDef& dedic = *k.Tabulky[2];
  TplgTabulkaDef& predek = *k.Tabulky[1];
  // A key and a foreign key on the ancestor's column, to show that the heir takes the column
  // without them.
  predek.Atributy[1].PK_UQ = puUnique;
  predek.Atributy[1].ForeignKey = "TabStrom(Cislo)";
  // The expression names its own table, in small letters. On the heir that name has to be
  // replaced, or the computed column would refer to the ancestor.
  predek.Atributy.push_back({.JmenoSys = "Delka2", .Typ = taInt, .Pocitany = "LEN(gtabprvni.Nazev)*2",
                             .NULL_ = nNULL, .CHECK = "[Delka2]>0"});
  dedic.Predek = tPrvni;
  // The list of excluded columns accepts CR LF as well as a single CR between names, allows one at
  // the end and ignores case.
  dedic.VyjmuteAttrPredka = "ID\r\nautor\r";
  // The heir brings its own ID, because the ancestor's may not be inherited.
  dedic.Atributy = {{.JmenoSys = "ID", .Typ = taInt}};
  TZachytChyb zachyt;
  k.PripravStrukturu();

  // One own attribute plus the ancestor's four, less the two excluded ones: 1 + 4 - 2 = 3. The own
  // attribute comes first, then the inherited ones in the ancestor's order.
  ASSERT_EQ(dedic.PocetAtributu(), 3);
  EXPECT_EQ(dedic.Atributy[0].JmenoSys, "ID");
  EXPECT_EQ(dedic.Atributy[1].JmenoSys, "Nazev");
  EXPECT_EQ(dedic.Atributy[1].PK_UQ, puNic);
  EXPECT_EQ(dedic.Atributy[1].ForeignKey, "");
  EXPECT_EQ(dedic.Atributy[2].JmenoSys, "Delka2");
  // The check is dropped along with the keys, while the computed expression is kept and rewritten
  // to the heir's table name.
  EXPECT_EQ(dedic.Atributy[2].CHECK, "");
  EXPECT_EQ(dedic.Atributy[2].Pocitany, "LEN(GTabDruha.Nazev)*2");
}

TEST(TplgKatalogPriprava, KeepsKeysOfInheritedAttributesWithTableProperty8) {
  TplgKatalog k = MalyKatalog();
  k.Tabulky[1]->Atributy[1].PK_UQ = puUnique;
  k.Tabulky[2]->Predek = tPrvni;
  // With this flag the heir keeps the unique key that the test above sees removed.
  k.Tabulky[2]->DalsiVlastnosti = plgTabDedKlice;
  k.Tabulky[2]->VyjmuteAttrPredka = "ID";
  k.Tabulky[2]->Atributy = {{.JmenoSys = "ID", .Typ = taInt}};
  TZachytChyb zachyt;
  k.PripravStrukturu();
  EXPECT_EQ(k.NajdiAtribut(tDruha, "Nazev")->PK_UQ, puUnique);
  // The default was filled in from the kind on the ancestor. The heir gets it because the ancestor
  // is prepared first and its finished attributes are inherited.
  EXPECT_EQ(k.NajdiAtribut(tDruha, "Autor")->ServerDEFAULT, "SUSER_SNAME()");
}

TEST(TplgKatalogPriprava, RejectsBrokenInheritanceAndAttributes) {
  struct Pripad {
    const char* nazev;
    std::function<void(TplgKatalog&)> rozbij;
    std::string zprava;
  };
  // Appends one attribute to the first table, behind its three existing ones. Messages count from
  // one, so an unnamed one is reported as number 4.
  auto atribut = [](TplgAtributTabulky a) {
    return [a](TplgKatalog& k) { k.Tabulky[1]->Atributy.push_back(a); };
  };
  // An ancestor must stand before its heir in the registry, since its attributes have to be ready
  // when the heir is filled; a later table or the table itself is refused. Names hold at most 127
  // characters and text or binary lengths at most 255, so 128 and 256 are the first values to
  // fail. A length is needed for types that use one and refused for those that do not. Summing is
  // refused for text and also for booleans, although TridaTypu puts booleans in the same class as
  // whole numbers.
  const std::vector<Pripad> pripady = {
      {"heir_takes_id", [](TplgKatalog& k) { k.Tabulky[2]->Predek = tPrvni; },
       "Nelze převzít atribut ID (dědící tabulka GTabDruha)!"},
      {"ancestor_later", [](TplgKatalog& k) { k.Tabulky[1]->Predek = tDruha; },
       "Tabulka GTabPrvni je definovana drive nez jeji predchudce. !"},
      {"ancestor_itself", [](TplgKatalog& k) { k.Tabulky[1]->Predek = tPrvni; },
       "Tabulka GTabPrvni ma predchudce sama sebe. !"},
      {"no_id", [](TplgKatalog& k) { k.Tabulky[2]->Atributy.erase(k.Tabulky[2]->Atributy.begin()); },
       "Tabulka GTabDruha nemá atribut ID - unita plgTable (2)!"},
      {"no_name", atribut({.Typ = taInt}), "Atribut č. 4 musí mít jméno (tabulka:GTabPrvni) !"},
      {"underscore_first", atribut({.JmenoSys = "_X", .Typ = taInt}), "Atribut GTabPrvni._X nesmí začínat na znak '_' !"},
      {"double_underscore", atribut({.JmenoSys = "A__B", .Typ = taInt}),
       "Atribut GTabPrvni.A__B nesmí obsahovat kombinaci znaků __ !"},
      {"too_long", atribut({.JmenoSys = std::string(128, 'a'), .Typ = taInt}),
       "GTabPrvni." + std::string(128, 'a') + " - delka systemoveho nazvu atributu nesmi presahovat 127 !"},
      {"czech_letter", atribut({.JmenoSys = "Množství", .Typ = taInt}),
       "GTabPrvni.Množství - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !"},
      {"no_type", atribut({.JmenoSys = "X"}), "Atribut GTabPrvni.X nema definovan typ !"},
      {"sum_of_text", atribut({.JmenoSys = "X", .Typ = taNVarChar, .Delka = 5, .Sumovat = true}),
       "SUMOVAT nemůže být u tohoto typu nastaveno !\r\rGTabPrvni.X"},
      {"sum_of_boolean", atribut({.JmenoSys = "X", .Typ = taBoolean, .Sumovat = true}),
       "SUMOVAT nemůže být u tohoto typu nastaveno !\r\rGTabPrvni.X"},
      {"no_length", atribut({.JmenoSys = "X", .Typ = taVarChar}), "Atribut GTabPrvni.X nema definovanou delku !"},
      {"length_256", atribut({.JmenoSys = "X", .Typ = taNVarChar, .Delka = 256}),
       "Atribut X typu [N][VAR]CHAR/[VAR]BINARY nemůže být delší než 255 znaků!"},
      {"length_on_int", atribut({.JmenoSys = "X", .Typ = taInt, .Delka = 10}),
       "Atribut GTabPrvni.X ma definovanou delku, ale ta se nevyuzije - neni v definici typu vyuzivana. !"},
  };
  for (const Pripad& p : pripady) {
    TplgKatalog k = MalyKatalog();
    p.rozbij(k);
    EXPECT_EQ(ChybaZ([&] { k.PripravStrukturu(); }), p.zprava) << p.nazev;
  }
}

TEST(TplgKatalogPriprava, RejectsANullableStoredBooleanButNotAComputedOne) {
  TplgKatalog k = MalyKatalog();
  k.Tabulky[1]->Atributy.push_back({.JmenoSys = "Pocitany", .Typ = taBoolean, .Pocitany = "convert(bit,1)", .NULL_ = nNULL});
  // The copy has tables of its own: the attribute added to spatny must not appear in k, which is
  // expected to pass.
  TplgKatalog spatny = k;
  spatny.Tabulky[1]->Atributy.push_back({.JmenoSys = "Ulozeny", .Typ = taBoolean, .NULL_ = nNULL});
  EXPECT_EQ(ChybaZ([&] { k.PripravStrukturu(); }), "(no error)");
  // rfind with position 0 succeeds only at the start of the text, so this compares the beginning
  // of the message and leaves its ending open.
  EXPECT_EQ(ChybaZ([&] { spatny.PripravStrukturu(); }).rfind("Atribut GTabPrvni.Ulozeny s typem taBoolean musi byt nNOTNULL", 0), 0u);
}

TEST(TplgKatalogPriprava, AcceptsTheLimitsOfTheRules) {
  TplgKatalog k = MalyKatalog();
  // 255 is the longest length allowed; 256 is refused in the test above.
  k.Tabulky[1]->Atributy.push_back({.JmenoSys = "Dlouhy", .Typ = taNVarChar, .Delka = 255});
  // A leading underscore is accepted for an attribute flagged as not being in the table.
  k.Tabulky[1]->Atributy.push_back({.JmenoSys = "_Pomocny", .Typ = taInt, .DalsiVlastnosti = plgAtrNeniVTabulce});
  k.Tabulky[2]->Atributy.erase(k.Tabulky[2]->Atributy.begin());
  // The flag lifts the demand for an ID attribute, which the line above has removed.
  k.Tabulky[2]->DalsiVlastnosti = plgTabBezID;
  EXPECT_EQ(ChybaZ([&] { k.PripravStrukturu(); }), "(no error)");
}

TEST(TplgKatalogHledani, FindsTablesAttributesAndBrowsesWithoutRegardToCase) {
  const TplgKatalog k = Pripraveny();
  // Blanks around the name are dropped before the comparison.
  EXPECT_EQ(k.TabulkaZeJmena("  gtabdruha "), tDruha);
  EXPECT_EQ(k.TabulkaZeJmena("GTabNeni"), tZadna);
  EXPECT_EQ(k.JmenoTabulky(tPrvni), "GTabPrvni");
  // An index outside the registry gives an empty name instead of reading past the end; the
  // look-ups by definition return a null pointer.
  EXPECT_EQ(k.JmenoTabulky(99), "");
  EXPECT_EQ(k.DefiniceTabulky(tZadna), nullptr);
  // The result points into the catalog itself and is no copy, so it is valid only as long as the
  // catalog lives and its attributes do not move.
  EXPECT_EQ(k.NajdiAtribut(tPrvni, "nazev"), &k.DefiniceTabulky(tPrvni)->Atributy[1]);
  EXPECT_EQ(k.NajdiAtribut(tPrvni, "Neni"), nullptr);
  // The text is split at the dot into table and attribute. Without a dot, as below, there is no
  // attribute to look for and the result is null.
  EXPECT_EQ(k.NajdiAtributPuvodu("gtabdruha.AUTOR"), &k.DefiniceTabulky(tDruha)->Atributy[2]);
  EXPECT_EQ(k.NajdiAtributPuvodu("GTabDruha"), nullptr);
  EXPECT_EQ(k.BrowseZeJmenaView(" HVW_GTabDruha"), bDruhy);
  EXPECT_EQ(k.BrowseZeJmenaView("hvw_Neni"), bZadny);
  EXPECT_EQ(k.DefiniceExtAkce(1)->BrowseID, 45);
  EXPECT_EQ(k.DefiniceExtAkce(2), nullptr);
  // A negative index is refused as well as one past the last entry.
  EXPECT_EQ(k.DefiniceExtAkce(-1), nullptr);
  EXPECT_NE(k.DefiniceUlozeneProcedury(1), nullptr);
  EXPECT_EQ(k.DefiniceUzivatelskeFunkce(1), nullptr);
}

TEST(TplgKatalogHledani, ListsAttributesSortedBySystemName) {
  const TplgKatalog k = Pripraveny();
  auto seznam = k.SeznamAtributu(tPrvni);
  ASSERT_EQ(seznam.size(), 3u);
  // The table holds ID, Nazev, Autor in this order. The list is sorted separately and its pointers
  // lead back to the attributes in the table.
  EXPECT_EQ(seznam[0].first, "Autor");
  EXPECT_EQ(seznam[1].first, "ID");
  EXPECT_EQ(seznam[2].first, "Nazev");
  EXPECT_EQ(seznam[2].second, k.NajdiAtribut(tPrvni, "Nazev"));
  // An unknown table gives an empty list, so a caller can loop over the result without a check.
  EXPECT_TRUE(k.SeznamAtributu(42).empty());
}

TEST(TridaTypu, GroupsTheTypesIntoTheirClasses) {
  // The classes are 1 for whole numbers, identities and booleans, 2 for decimal and floating
  // types, 3 for text, 4 for date and time and 5 for binary data. The invalid type has class 0.
  const std::vector<std::pair<TplgTypAtributu, int>> pripady = {
      {taBlbe, 0},          {taInt, 1},          {taIdentity64, 1},   {taBoolean, 1}, {taVarChar, 3},
      {taNText, 3},         {taBinary, 5},       {taImage, 5},        {taDateTime, 4}, {taNumeric_4_2, 2},
      {taNumeric_28_0, 2},  {taFloat, 2}};
  for (auto [typ, trida] : pripady) EXPECT_EQ(TridaTypu(typ), trida) << int(typ);
  // The type table is read with the type's value as index. A row added in the wrong place would
  // shift the types behind it, and this loop finds that.
  for (int i = 0; i < plgPocetTypuAtributu; ++i) EXPECT_EQ(TplgDefTypu[i].SelfIdent, i);
  EXPECT_STREQ(TplgDefTypu[taIdentity64].T, "BIGINT");
  EXPECT_EQ(TplgDefTypu[taIdentity64].X, ptaIdentity);
  EXPECT_EQ(TplgDefTypu[taNumeric_19_6].P, 19);
  // P is the number of digits in total and S the number after the decimal point, as in the name of
  // the type.
  EXPECT_EQ(TplgDefTypu[taNumeric_19_6].S, 6);
  // An unset value gives a visible error text, not an empty one that could slip unnoticed into a
  // table definition.
  EXPECT_STREQ(TextNULL(nNic), "!chyba!");
  EXPECT_STREQ(TextNULL(nNULL), "NULL");
  EXPECT_STREQ(TplgPrefixConstraint[coIndexClustered], "IC");
}

TEST(KontrolaConstraints, RejectsEachMalformedConstraint) {
  struct Pripad {
    const char* nazev;
    std::vector<TplgConstraintTabulky> seznam;
    std::string zprava;
  };
  // What a constraint needs depends on its type: a default or check needs an expression, a foreign
  // key its own columns, the foreign table and its columns, and keys and indexes a column list. A
  // primary key counts as a clustered index, so adding one coIndexClustered makes two. A check
  // must be named, whereas a unique key must not be. The name is trimmed before it is judged, so "
  // UQ__GTabX__A " appears in the message without its blanks.
  const std::vector<Pripad> pripady = {
      {"check_without_name", {{.Typ = coCheck, .Vyraz = "[A]>0"}},
       "Tabulka: GTabX\rIntegritní omezení typu CHECK musí mít název!"},
      {"two_clustered", {{.Typ = coPrimaryKey, .Atributy = "ID"}, {.JmenoSys = "IC__GTabX__A", .Typ = coIndexClustered, .Atributy = "A"}},
       "Tabulka: GTabX\rTabulka nemůže mít více než jeden clustered index (nezapomeň: PRIMARY KEY=clustered index)!"},
      {"default_without_expression", {{.JmenoSys = "DF__GTabX__A", .Typ = coDefault}},
       "Chybne definovano integritni omezeni - neni vyplnena polozka Vyraz!\rTabulka: GTabX (coDefault, coCheck)"},
      {"foreign_key_without_table", {{.Typ = coForeignKey, .VlastniAtributy = "A", .CiziAtributy = "ID"}},
       "Chybne definovano integritni omezeni - neni vyplneno VlastniAtributy nebo CiziTabulka nebo CiziAtributy!\rTabulka: GTabX (coForeignKey)"},
      {"index_without_columns", {{.Typ = coIndex}},
       "Chybne definovano integritni omezeni - neni vyplnena polozka Atributy!\rTabulka: GTabX (coPrimaryKey, coUnique, coIndex, coIndexClustered)"},
      {"unknown_prefix", {{.JmenoSys = "XX__GTabX__A", .Typ = coIndex, .Atributy = "A"}},
       "Tabulka: GTabX, Constraint: XX__GTabX__A\rNesoulad integritních omezení!"},
      {"named_unique", {{.JmenoSys = " UQ__GTabX__A ", .Typ = coUnique, .Atributy = "A"}},
       "Tabulka: GTabX, Constraint: UQ__GTabX__A\rIntegritni omezení nesmí mit nadefinováno název - generuje se automaticky!"},
  };
  // Only the name matters here, for the messages; the constraints are passed as a separate list.
  TplgTabulkaDef t{.JmenoSys = "GTabX"};
  for (const Pripad& p : pripady) EXPECT_EQ(ChybaZ([&] { KontrolaConstraints(t, p.seznam); }), p.zprava) << p.nazev;
  // An entry of type coChyba is passed over without an error, a check with the prefix CK is
  // accepted, and an index may cover two columns and go without a name.
  EXPECT_EQ(ChybaZ([&] {
              KontrolaConstraints(t, {{.Typ = coChyba}, {.JmenoSys = "CK__GTabX__A", .Typ = coCheck, .Vyraz = "[A]>0"},
                                      {.Typ = coIndex, .Atributy = "A,B"}});
            }),
            "(no error)");

  // The constraint is complete, with column and expression. It is refused only because a default
  // in the table's own list belongs at the attribute.
  t.Constraints = {{.Typ = coDefault, .Atributy = "A", .Vyraz = "0"}};
  EXPECT_EQ(ChybaZ([&] { KontrolaExplicitnichConstraints(t); }),
            "Tabulka: GTabX\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu (ne v poli constraints)!");
  // The prefix et_ is refused in any case, here as "Et_"; external triggers are required to start
  // with it, so a table's own triggers must stay clear of it.
  EXPECT_EQ(ChybaZ([] { KontrolaJmenaTriggeruTabulky("Et_GTabX"); }),
            "Et_GTabX - název triggeru nesmí začínat na \001et_\001 !");
  EXPECT_EQ(ChybaZ([] { KontrolaJmenaTriggeruTabulky("tr_GTabX"); }), "(no error)");
}

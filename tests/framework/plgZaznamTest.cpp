// The one-row record of the standard actions: field kinds from attribute types, the texts typed into
// fields and their conversion, the changed flags and the SQL literal of every kind.
#include <gtest/gtest.h>

#include "TDatumCas.h"
#include "plgChyba.h"
#include "plgZaznam.h"

namespace {

// The table definition that the tests of this file build their fields from. Twelve attributes are
// stored and spread over the field kinds; the last three are there to be left out: a computed one,
// a taBinary one and one flagged plgAtrNeniVTabulce.
TplgTabulkaDef Tabulka() {
  TplgTabulkaDef t;
  t.JmenoSys = "GTabDruhy";
  t.Atributy = {
      {.JmenoSys = "ID", .Typ = taIdentity},
      {.JmenoSys = "Velke", .Typ = taInt64},
      {.JmenoSys = "Male", .Typ = taSmallInt},
      {.JmenoSys = "Bajt", .Typ = taByte},
      {.JmenoSys = "Ano", .Typ = taBoolean},
      {.JmenoSys = "Kod", .Typ = taVarChar, .Delka = 5},
      {.JmenoSys = "Poznamka", .Typ = taText},
      {.JmenoSys = "Nazev", .Typ = taNVarChar, .Delka = 10},
      {.JmenoSys = "Obrazek", .Typ = taImage},
      {.JmenoSys = "Datum", .Typ = taDateTime},
      {.JmenoSys = "Cena", .Typ = taNumeric_19_6, .MaskaDisplay = "0.00"},
      {.JmenoSys = "Stav", .Typ = taInt, .Konverze = "0=Nový\r1=Hotový"},
      // Not stored columns: no field.
      {.JmenoSys = "Soucet", .Typ = taInt, .Pocitany = "Male+Bajt"},
      {.JmenoSys = "Hash", .Typ = taBinary, .Delka = 16},
      {.JmenoSys = "_Virtualni", .Typ = taInt, .DalsiVlastnosti = plgAtrNeniVTabulce},
  };
  return t;
}

TEST(Zaznam, FieldsAreMadeForStoredColumnsWithTheirKinds) {
  const TplgTabulkaDef t = Tabulka();
  TplgQuery q;
  q.VytvorPole(t);
  std::vector<std::string> jmena;
  for (const TplgPole& p : q.Pole()) jmena.push_back(p.Jmeno);
  // Comparing the whole list also checks the order: fields follow the attributes, twelve out of
  // fifteen.
  EXPECT_EQ(jmena, (std::vector<std::string>{"ID", "Velke", "Male", "Bajt", "Ano", "Kod", "Poznamka", "Nazev",
                                             "Obrazek", "Datum", "Cena", "Stav"}));
  EXPECT_EQ(q.PoleJmenem("Nazev").Puvod, "GTabDruhy.Nazev");
  EXPECT_EQ(q.PoleJmenem("Nazev").Delka, 10);
  EXPECT_EQ(q.PoleJmenem("Cena").Presnost, 6);
  EXPECT_EQ(q.PoleJmenem("Cena").MaskaDisplay, "0.00");
  // The attribute sets no such text, so this is the default pair. It is why "A" gives 1 and "n"
  // gives 0 in the next test, whatever the letter case.
  EXPECT_EQ(q.PoleJmenem("Ano").ZobrazeniBool, "A;N");
  EXPECT_EQ(q.PoleJmenem("Velke").Druh, TDruhPole::dpInt64);
  EXPECT_EQ(q.PoleJmenem("Obrazek").Druh, TDruhPole::dpBinary);
}

TEST(Zaznam, TypedTextsBecomeValuesOfTheFieldsKindAndLiteralsOfSql) {
  const TplgTabulkaDef t = Tabulka();
  struct Pripad {
    const char* pole;
    std::string text;
    std::string literal;
  } pripady[] = {
      {"Velke", "5000000000", "5000000000"},
      {"Male", "-7", "-7"},
      {"Ano", "A", "1"},
      {"Ano", "n", "0"},
      {"Kod", "O'K", "'O''K'"},
      {"Poznamka", "dlouhý 'text'", "'dlouhý ''text'''"},
      {"Nazev", "Čáp 'a'", "N'Čáp ''a'''"},
      {"Datum", "2026-12-24 13:05:09", "'20261224 13:05:09.000'"},
      {"Datum", "24.12.2026", "'20261224 00:00:00.000'"},
      {"Cena", "12,5", "12.500000"},
      {"Stav", "Hotový", "1"},
      {"Stav", "0", "0"},
      {"Stav", "NULL", "NULL"},
      // Only a field with a conversion text is cleared by "NULL"; a text field takes it as typed.
      {"Kod", "null", "'null'"},
      {"Nazev", "NULL", "N'NULL'"},
  };
  for (const Pripad& p : pripady) {
    TplgQuery q;
    q.VytvorPole(t);
    q.VlozRadek(TRezimZaznamu::rzNovy);
    TplgPole& f = q.PoleJmenem(p.pole);
    if (p.literal == "NULL") q.NastavHodnotu(f, Variant::fromUtf8("1"));
    q.VynulujZmeny();
    q.NastavText(f, p.text);
    EXPECT_EQ(SqlLiteralPole(f), p.literal) << p.pole << " " << p.text;
    EXPECT_TRUE(f.Zmeneno) << p.pole << " " << p.text;
  }
}

TEST(Zaznam, TextsTheFieldCannotHoldAreRefusedNamingTheField) {
  const TplgTabulkaDef t = Tabulka();
  struct Pripad {
    const char* pole;
    std::string text;
  } pripady[] = {
      {"Male", "40000"}, {"Bajt", "-1"},      {"Velke", "12x"},     {"Ano", "možná"},
      {"Male", "NULL"},  {"Datum", "null"},   {"Kod", "šestiznak"}, {"Datum", "31.13.2026"},
      {"Cena", "1e999"}, {"Obrazek", "0xFF"},
  };
  for (const Pripad& p : pripady) {
    TplgQuery q;
    q.VytvorPole(t);
    q.VlozRadek(TRezimZaznamu::rzNovy);
    TplgPole& f = q.PoleJmenem(p.pole);
    try {
      q.NastavText(f, p.text);
      ADD_FAILURE() << p.pole << " took " << p.text;
    } catch (const EPlgChyba& e) {
      EXPECT_EQ(std::string(e.what()),
                "Prázdná nebo chybně zadaná položka \001" + std::string(p.pole) + " = " + p.text + "\001 !");
    }
    EXPECT_TRUE(f.Hodnota.isNull());
    EXPECT_FALSE(f.Zmeneno);
  }
}

TEST(Zaznam, ShownTextsFollowTheConversionAndTheSameValueIsNoChange) {
  const TplgTabulkaDef t = Tabulka();
  TplgQuery q;
  q.VytvorPole(t);
  q.VlozRadek(TRezimZaznamu::rzExistujici);
  TplgPole& stav = q.PoleJmenem("Stav");
  // Loads the value as if read from the database: unlike NastavHodnotu below, it does not mark the
  // field as changed.
  TplgQuery::NactiHodnotu(stav, Variant(std::int32_t(1)));
  EXPECT_EQ(q.Text(stav), std::optional<std::string>("Hotový"));
  // The conversion turns "Hotový" back into 1, which equals the loaded value, so neither the field
  // nor the record counts as changed.
  q.NastavText(stav, "Hotový");
  EXPECT_FALSE(stav.Zmeneno);
  EXPECT_FALSE(q.Zmenen());
  TplgPole& bin = q.PoleJmenem("Obrazek");
  q.NastavHodnotu(bin, Variant(com::Binary{0x0A, 0xFF}));
  EXPECT_EQ(SqlLiteralPole(bin), "0x0AFF");
  EXPECT_TRUE(q.Zmenen());
  // A null field has no text at all, which is distinct from an empty text.
  EXPECT_EQ(q.Text(q.PoleJmenem("Nazev")), std::nullopt);
}

}  // namespace

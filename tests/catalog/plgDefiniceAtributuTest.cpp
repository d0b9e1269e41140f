// The text encoding of an overview column definition, and the class registry.
#include <gtest/gtest.h>

#include "plgDefiniceAtributu.h"
#include "plgTridy.h"

// A fresh definition is visible, printable and sorted at 1024, and the encoding writes these
// defaults out as it would set values. An empty text yields nothing between two separators, a
// false flag or unset number yields 0.
TEST(T_OP_DefiniceAtributu, StartsVisiblePrintableAtOrder1024) {
  T_OP_DefiniceAtributu d;
  EXPECT_TRUE(d.Verejny);
  EXPECT_TRUE(d.ProTisk);
  EXPECT_EQ(d.ZobrazeniPoradi, 1024);
  // An octal escape takes at most three digits, so "\0011024" is the separator with code 1
  // followed by the text 1024.
  EXPECT_EQ(d.Zakoduj(),
            "\001\001\0010\001\0011\0010\0011\0011024\0010\0010\001\001\0010\0010\0010\0010\0010\0010\0010"
            "\001\001\0010");
}

TEST(T_OP_DefiniceAtributu, EncodesTwentyThreeValuesWithLineBreaksOfConversionAsCode2) {
  T_OP_DefiniceAtributu d;
  d.JmenoSys = "Stav";
  d.VerejnyNazev = "Stav realizace";
  d.VerejnyNazevZkr = "St";
  d.Sirka = 12;
  d.Maska = "#0";
  d.Verejny = true;
  d.Sumovat = true;
  d.ProTisk = false;
  d.ZobrazeniPoradi = 3;
  d.Klic = true;
  d.Vyzadovany = false;
  d.Konverze = "0=OK\r\n1=NOK";
  d.OrbenoAttr = "TabX.Stav";
  d.SysFiltr = 1;
  d.TrideniPoradi = 2;
  d.TrideniTyp = 1;
  d.JeToObrazek = false;
  d.ProcPruh = true;
  d.Barva = false;
  d.Stav = true;
  d.Skupina = "WMS";
  // A lone CR counts as a line break too and becomes code 2. Decoding writes CR LF for that code,
  // so this field comes back changed while its encoded form stays the same.
  d.Bublina = "řádek 1\rřádek 2";
  d.JeToRTF = true;
  d.TYPE_NAME = "smallint";
  d.PRECISION = 5;

  const std::string text = d.Zakoduj();
  EXPECT_EQ(text,
            "Stav\001Stav realizace\001St\00112\001#0\0011\0011\0010\0013\0011\0010\001"
            "0=OK\0021=NOK\001TabX.Stav\0011\0012\0011\0010\0011\0010\0011\001WMS\001"
            "řádek 1\002řádek 2\0011");

  T_OP_DefiniceAtributu z;
  z.Dekoduj(text);
  EXPECT_EQ(z.Zakoduj(), text);
  EXPECT_EQ(z.Konverze, "0=OK\r\n1=NOK");
  EXPECT_EQ(z.Bublina, "řádek 1\r\nřádek 2");
  EXPECT_EQ(z.Sirka, 12);
  EXPECT_FALSE(z.ProTisk);
  EXPECT_TRUE(z.JeToRTF);
  EXPECT_EQ(z.TYPE_NAME, "");  // not part of the text
}

TEST(T_OP_DefiniceAtributu, DecodesMissingValuesAsEmptyAndInvalidNumbersAsZero) {
  T_OP_DefiniceAtributu d;
  // Six values: the short name is empty, the width "abc" and the sixth value, for Verejny, is "2".
  // The values after it are absent.
  d.Dekoduj("ID\001Sys.č.\001\001abc\001\0012");
  EXPECT_EQ(d.JmenoSys, "ID");
  EXPECT_EQ(d.VerejnyNazev, "Sys.č.");
  EXPECT_EQ(d.Sirka, 0);
  EXPECT_FALSE(d.Verejny);  // "2" is not "1"
  EXPECT_FALSE(d.ProTisk);  // missing
  // Decoding replaces the defaults too: a missing order gives 0, not the initial 1024.
  EXPECT_EQ(d.ZobrazeniPoradi, 0);
  EXPECT_EQ(d.Skupina, "");
}

TEST(T_OP_DefiniceAtributu, JoinsSeveralDefinitionsWithOneCR) {
  T_OP_DefiniceAtributu a, b;
  a.JmenoSys = "A";
  b.JmenoSys = "B";
  // The CR stands only between definitions, with none at the end.
  const std::string spolu = ZakodujDefinice({a, b});
  EXPECT_EQ(spolu, a.Zakoduj() + "\r" + b.Zakoduj());
}

namespace {
struct TZaklad {
  virtual ~TZaklad() = default;
  virtual int Hodnota() const = 0;
};
struct TOdvozena : TZaklad {
  explicit TOdvozena(int v) : v(v) {}
  // Doubling the constructor argument shows that it reached the object: 21 gives 42.
  int Hodnota() const override { return v * 2; }
  int v;
};
struct TJinyZaklad {
  virtual ~TJinyZaklad() = default;
};
}  // namespace

TEST(TplgRegistrTrid, CreatesARegisteredClassByNameAndRefusesUnknownOnes) {
  TplgRegistrTrid r;
  r.RegistrujTridu<TZaklad, TOdvozena, int>("TOdvozena");
  EXPECT_TRUE(r.Zna("TOdvozena"));
  EXPECT_FALSE(r.Zna("TNeni"));
  EXPECT_EQ((r.Vytvor<TZaklad, int>("TOdvozena", 21)->Hodnota()), 42);
  EXPECT_THROW((r.Vytvor<TZaklad, int>("TNeni", 1)), EPlgChyba);
  // The name is registered, but with another base and with an int argument, so a known name alone
  // is not enough to create the object.
  EXPECT_THROW((r.Vytvor<TJinyZaklad>("TOdvozena")), EPlgChyba);
}

// Lookup bindings against the scripted host: typed codes resolved to keys, the pick dialog, the blocking
// checks of the code lists, the normalisation of typed text and the validity of a binder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSession.h"
#include "KontrolaGramatiky.h"
#include "ScriptedDatabase.h"
#include "TsqlGrammar.h"
#include "plgNapoj.h"

using com::Variant;
using nlohmann::json;

namespace {

// Stands in for an edit: the text lives in memory, and Focus is counted so that a test can see
// which control a failed check pointed to.
class TTestControl : public TContrN {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  void Focus() override { ++focused; }
  std::string text;
  int focused = 0;
};

host::ResultSet Radky(std::vector<std::string> sloupce, std::vector<std::vector<Variant>> radky) {
  return host::ResultSet{std::move(sloupce), std::move(radky)};
}

Variant T(const char* s) {
  return Variant::fromUtf8(s);
}
Variant I(int i) {
  return Variant(std::int32_t(i));
}

class NapojTest : public ::testing::Test {
 protected:
  // The session is created on first use and then shared, so state has to be set before the first
  // call. Setting session to nullptr makes the next call build a new one. The method does not hide
  // the namespace in host::HostSession, because a name before :: is looked up among namespaces and
  // types only.
  TOrbeno host() {
    if (!session) session = host::HostSession::create(state, db, transcript, answers);
    return TOrbeno(session.get());
  }
  std::vector<std::string> sql() const { return tsql::SentBatches(transcript.entries()); }
  std::vector<json> ops(const std::string& op) const { return transcript.ofOp(op); }
  // Whatever batches are still in the transcript go to the grammar check. A test that replaces the
  // transcript in a loop therefore leaves just its last pass for this call.
  void TearDown() override { host_test::KeKontroleGramatiky(sql()); }

  host::HostState state;
  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  // Declared after the objects handed to create, so it is destroyed before them.
  com::ComPtr<host::HostSession> session;
  TTestControl kod, nazev;
  THGlob glob;  // not loaded: the padding kinds only trim
};

// The query asks for two rows at most, which is enough to tell a unique code from an ambiguous
// one. A single match stores the ID, writes the columns into the controls in the order they were
// passed, and opens no dialog.
TEST_F(NapojTest, AStorageLocationCodeThatExistsOnceFillsKeyAndName) {
  db.answer("SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'A-01'",
            {Radky({"ID", "Kod", "Nazev"}, {{I(7), T("A-01"), T("Regál A")}})});
  TNapoj napoj(host());
  auto pole = std::make_shared<TLocalField>();
  TObjNapojStandard& n = napoj.napoj_UmisteniFr(pole, 52, "", "Umístění", {&kod, &nazev});
  n.Glob = &glob;
  // The blanks must be trimmed before the query: the scripted answer is for N'A-01', and the
  // control itself ends up with the trimmed text.
  kod.text = "  A-01 ";
  n.UkonceniComba(0);
  EXPECT_EQ(pole->GetAsInteger(), 7);
  EXPECT_EQ(kod.text, "A-01");
  EXPECT_EQ(nazev.text, "Regál A");
  EXPECT_TRUE(ops("VyberZaznam").empty());
  EXPECT_TRUE(napoj.AllDataOK());

  // Filling again from the key reads the shown columns by the key.
  db.answer("SELECT Kod,Nazev FROM TabUmisteni WHERE ID=7 ",
            {Radky({"Kod", "Nazev"}, {{T("A-01"), T("Regál A")}})});
  // Blanked so that the texts checked next can only come from the query by key.
  kod.text = nazev.text = "";
  napoj.UpdateAndNaplnAll(false, false, true);
  EXPECT_EQ(nazev.text, "Regál A");
  // Without a key there is nothing to read, so filling blanks both controls instead of keeping the
  // previous row's texts.
  pole->clear();
  napoj.UpdateAndNaplnAll(false, false, true);
  EXPECT_EQ(kod.text, "");
  EXPECT_EQ(nazev.text, "");
}

TEST_F(NapojTest, AnUnknownCodeOpensTheHostsSelectionWithTheTypedText) {
  TNapoj napoj(host());
  auto pole = std::make_shared<TLocalField>();
  TObjNapojStandard& n = napoj.napoj_UmisteniFr(pole, 52, "IDSklad=N'001'", "Umístění", {&kod, &nazev});
  n.Glob = &glob;
  kod.text = "X9";
  n.UkonceniComba(0);
  EXPECT_EQ(sql().front(), "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'X9' AND (IDSklad=N'001')");
  ASSERT_EQ(ops("VyberZaznam").size(), 1u);
  // The dialog searches the combo's column for the typed text; the key it gets is the current one, none.
  EXPECT_EQ(ops("VyberZaznam")[0]["args"],
            (json{52, "ID", nullptr, "(IDSklad=N'001')", "Umístění", "Kod", "X9"}));
  // Nothing chosen: the text stays without a key, which the binder refuses with the combo focused.
  EXPECT_TRUE(pole->isNull());
  EXPECT_EQ(kod.text, "X9");
  EXPECT_FALSE(napoj.AllDataOK());
  EXPECT_EQ(kod.focused, 1);
  ASSERT_EQ(ops("Chyba").size(), 1u);
  EXPECT_EQ(ops("Chyba")[0]["args"][0], "Údaje nejsou korektně zadány.");
  // Both combos blank and no key: valid.
  kod.text = "";
  EXPECT_TRUE(napoj.AllDataOK());

  // Chosen in the dialog: the key is stored and the controls filled from it.
  answers.push("VyberZaznam", json{{"value", 9}});
  db.answer("SELECT Kod,Nazev FROM TabUmisteni WHERE ID=9 ",
            {Radky({"Kod", "Nazev"}, {{T("B-02"), T("Regál B")}})});
  int dalsi = 0;
  n.nextControl = [&] { ++dalsi; };
  kod.text = "B";
  n.Vyber(0);
  EXPECT_EQ(pole->GetAsInteger(), 9);
  EXPECT_EQ(nazev.text, "Regál B");
  EXPECT_EQ(dalsi, 1);
}

TEST_F(NapojTest, ACodeThatTwoRowsHaveOpensTheSelectionAndBindsNothingByItself) {
  db.answer(
      "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'A-01' AND (IDSklad=N'001')",
      {Radky({"ID", "Kod", "Nazev"}, {{I(7), T("A-01"), T("Regál A")}, {I(8), T("A-01"), T("Regál B")}})});
  TNapoj napoj(host());
  auto pole = std::make_shared<TLocalField>();
  TObjNapojStandard& n = napoj.napoj_UmisteniFr(pole, 52, "IDSklad=N'001'", "Umístění", {&kod, &nazev});
  n.Glob = &glob;
  kod.text = "A-01";
  n.UkonceniComba(0);
  ASSERT_EQ(ops("VyberZaznam").size(), 1u);
  EXPECT_EQ(ops("VyberZaznam")[0]["args"],
            (json{52, "ID", nullptr, "(IDSklad=N'001')", "Umístění", "Kod", "A-01"}));
  // The selection closed without a choice: neither row is bound, the name stays empty.
  EXPECT_TRUE(pole->isNull());
  EXPECT_EQ(kod.text, "A-01");
  EXPECT_EQ(nazev.text, "");
  EXPECT_EQ(sql().size(), 1u);
}

TEST_F(NapojTest, QuotesBreakNothingAndInLikeModeTheTypedTextIsThePatternWithNothingAppended) {
  for (bool like : {false, true}) {
    SCOPED_TRACE(like);
    transcript = host::Transcript();
    session = nullptr;
    TNapoj napoj(host());
    auto pole = std::make_shared<TLocalField>();
    TObjNapojStandard& n = napoj.napoj_UmisteniFr(pole, 52, "", "", {&kod, &nazev});
    n.Glob = &glob;
    n.FFiltrovatNaLike = like;
    kod.text = "a'%[x]_";
    n.UkonceniComba(0);
    EXPECT_EQ(sql().front(), like ? "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod LIKE N'a''%[x]_'"
                                  : "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'a''%[x]_'");
    EXPECT_TRUE(pole->isNull());
    EXPECT_EQ(ops("VyberZaznam").size(), 1u);
    host_test::KeKontroleGramatiky(sql());
  }
}

// The four columns are read by position: description, blocked, forbidden and warning. Goods have a
// constant 0 as the third, so a card can lead to a question but not to an outright ban.
const char* const kBlokaceZbozi =
    "SELECT X.SkupZbo+N' '+X.RegCis+N' '+X.Nazev1, X.Blokovano, 0, X.Upozorneni FROM TabKmenZbozi X WHERE "
    "X.ID=55";

TEST_F(NapojTest, ABlockedGoodsCardAsksAndANoKeepsTheFieldEmpty) {
  db.answer("SELECT TOP 2 ID,SkupZbo,RegCis,Nazev1 FROM TabKmenZbozi WHERE RegCis=N'123'",
            {Radky({"ID", "SkupZbo", "RegCis", "Nazev1"}, {{I(55), T("100"), T("123"), T("Šroub")}})});
  db.answer(kBlokaceZbozi,
            {Radky({"T", "B", "Z", "U"}, {{T("100 123 Šroub"), I(1), I(0), Variant::null()}})});
  // Answer 2 declines and 1 accepts. Declining comes first while nazev is still blank; the
  // controls belong to the fixture, so the accepted pass would leave "Šroub" in it.
  for (int odpoved : {2, 1}) {
    SCOPED_TRACE(odpoved);
    transcript = host::Transcript();
    session = nullptr;
    answers.push("Dotaz", odpoved);
    TNapoj napoj(host());
    auto pole = std::make_shared<TLocalField>();
    TTestControl skupina;
    TObjNapojStandard& n = napoj.napoj_KmenZboziFr(pole, 11, "", "", {&skupina, &kod, &nazev});
    n.Glob = &glob;
    kod.text = "123";
    // The index is the control's position in the list above: 0 is the group, 1 the registration
    // number, so RegCis is the column searched.
    n.UkonceniComba(1);
    ASSERT_EQ(ops("Dotaz").size(), 1u);
    EXPECT_EQ(ops("Dotaz")[0]["args"][0],
              "Vybraná položka kmene zboží je blokovaná.\r\r100 123 Šroub\r\rPřesto vybrat ?");
    if (odpoved == 2) {
      EXPECT_TRUE(pole->isNull());
      EXPECT_EQ(nazev.text, "");
    } else {
      EXPECT_EQ(pole->GetAsInteger(), 55);
      EXPECT_EQ(nazev.text, "Šroub");
    }
  }
}

TEST_F(NapojTest, BlockingChecksOfTheCodeLists) {
  struct Pripad {
    const char* nazev;
    const char* tabulka;
    const char* klic;
    bool klicInt;
    Variant hodnota;
    std::string dotaz;
    std::vector<std::vector<Variant>> radky;
    bool vysledek;
    const char* op;  // the host message, or nullptr
    std::string text;
  } pripady[] = {
      {"a closed order cannot be chosen",
       "TabZakazka",
       "ID",
       true,
       I(3),
       "SELECT X.CisloZakazky+N' '+X.nazev, CASE WHEN X.Ukonceno=2 THEN 1 ELSE 0 END, CASE WHEN X.Ukonceno=1 "
       "THEN 1 "
       "ELSE 0 END, X.Upozorneni FROM TabZakazka X WHERE X.ID=3",
       {{T("Z-3 Stavba"), I(0), I(1), Variant::null()}},
       false,
       "Chyba",
       "Vybraná zakázka je uzavřená.\r\rZ-3 Stavba"},
      {"a warning alone is shown and accepted",
       "TabCisOrg",
       "ID",
       true,
       I(8),
       "SELECT convert(nvarchar(20),X.CisloOrg)+N' '+ISNULL(X.Firma,''), CASE WHEN X.Stav=1 THEN 1 ELSE 0 "
       "END, CASE "
       "WHEN X.Stav=2 THEN 1 ELSE 0 END, X.Upozorneni FROM TabCisOrg X WHERE X.ID=8",
       {{T("8 Firma"), I(0), I(0), T("Platí předem")}},
       true,
       "Informace",
       "\001\003Upozornění\003\001\r\rPlatí předem"},
      {"a cost centre is checked in the current period by its number",
       "TabStrom",
       "Cislo",
       false,
       T("100"),
       "SELECT X.Cislo+N' '+X.Nazev, convert(int,D.Blokovano), convert(int,D.Zakazano), NULL FROM TabStrom X "
       "INNER "
       "JOIN TabStromDef D ON (D.IdStrom=X.ID AND D.IdObdobi=4) WHERE X.Cislo=N'100'",
       {{T("100 Výroba"), I(0), I(1), Variant::null()}},
       false,
       "Chyba",
       "Vybrané středisko je zakázáno.\r\r100 Výroba"},
      {"several rows show no row's warning",
       "TabCisOrg",
       "ID",
       true,
       I(9),
       "SELECT convert(nvarchar(20),X.CisloOrg)+N' '+ISNULL(X.Firma,''), CASE WHEN X.Stav=1 THEN 1 ELSE 0 "
       "END, CASE "
       "WHEN X.Stav=2 THEN 1 ELSE 0 END, X.Upozorneni FROM TabCisOrg X WHERE X.ID=9",
       {{T("9 Firma"), I(0), I(0), T("Platí předem")}, {T("9 Pobočka"), I(0), I(0), T("Jen hotově")}},
       true,
       nullptr,
       ""},
      {"a list without a check passes without a query",
       "TabUmisteni",
       "ID",
       true,
       I(1),
       "",
       {},
       true,
       nullptr,
       ""},
  };
  state.period = 4;
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    transcript = host::Transcript();
    session = nullptr;
    if (!p.dotaz.empty()) db.answer(p.dotaz, {Radky({"T", "B", "Z", "U"}, p.radky)});
    EXPECT_EQ(OverBlokaci(host(), p.tabulka, p.klic, p.klicInt, p.hodnota), p.vysledek);
    EXPECT_EQ(sql(), p.dotaz.empty() ? std::vector<std::string>{} : std::vector<std::string>{p.dotaz});
    if (p.op) {
      ASSERT_EQ(ops(p.op).size(), 1u);
      EXPECT_EQ(ops(p.op)[0]["args"][0], p.text);
    } else {
      EXPECT_TRUE(ops("Informace").empty());
      EXPECT_TRUE(ops("Chyba").empty());
    }
    EXPECT_TRUE(ops("Dotaz").empty());
  }
}

// Key and searched column are the same here, hence ID twice in the query, and the typed " 12 "
// goes in as the bare number 12 without quotes.
TEST_F(NapojTest, APrintFormTypedAsANumberResolvesByItsId) {
  db.answer("SELECT TOP 2 ID,ID,Nazev FROM TabFormDef WHERE ID=12",
            {Radky({"ID", "ID", "Nazev"}, {{I(12), I(12), T("Štítek palety")}})});
  TplgQuery zaznam;
  TplgTabulkaDef t;
  t.JmenoSys = "GTabKonfiguraceUniKaprolint";
  t.Atributy = {{.JmenoSys = "TiskFormBal", .Typ = taInt, .NULL_ = nNULL}};
  zaznam.VytvorPole(t);
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  TNapoj napoj(host());
  int zmeny = 0;
  // This variant stores the key in the named field of a record instead of a TLocalField, marks
  // that field as changed and calls the callback once.
  TObjNapojStandard& n =
      napoj.napoj_FormDefDB(zaznam, "TiskFormBal", 77, "", "Formulář", {&kod, &nazev}, [&] { ++zmeny; });
  n.Glob = &glob;
  kod.text = " 12 ";
  n.UkonceniComba(0);
  EXPECT_EQ(zaznam.PoleJmenem("TiskFormBal").Hodnota.toInt64(), 12);
  EXPECT_TRUE(zaznam.PoleJmenem("TiskFormBal").Zmeneno);
  EXPECT_EQ(nazev.text, "Štítek palety");
  EXPECT_EQ(zmeny, 1);
  // Bindings are found by attribute name regardless of case.
  EXPECT_EQ(napoj.GetObjNapojeniAtr("tiskformbal"), &n);
}

TEST(Zarovnani, TypedTextIsNormalisedByKind) {
  THGlob nenacteno;
  THGlob glob;
  // Switches the settings below on. While it is false, position and registration number are merely
  // trimmed, and an operation is still padded to four places, but with blanks.
  glob.FNacteno = true;
  // Length 4 with alignment 2 pads on the left and cuts on the right: "7" gives "0007", "123456"
  // gives "1234". For the registration number, length 6 with alignment 3 pads on the right, so
  // "12" gives "120000".
  glob.DelkaPoziceKV = 4;
  glob.ZarovnaniPoziceKV = 2;
  glob.DelkaRegCislaZbozi = 6;
  glob.ZarovnaniRegCislaZbozi = 3;
  glob.ZarovnaniOperaceTechPos = 1;
  struct Pripad {
    const char* nazev;
    std::string text;
    TZarovnani zr;
    const THGlob* g;
    std::string vysledek;
  } pripady[] = {
      {"nothing keeps blanks", " a ", zrNic, &glob, " a "},
      {"trim only", "  a b ", zrTrimOnly, &glob, "a b"},
      {"blank stays empty", "   ", zrNumber, &glob, ""},
      {"number truncated", " 12.9 ", zrNumber, &glob, "12"},
      {"negative number truncated toward zero", "-3,7", zrNumber, &glob, "-3"},
      {"not a number is 0", "abc", zrNumber, &glob, "0"},
      {"number clamped", "99999999999", zrNumber, &glob, "2147483647"},
      {"byte clamped", "300", zrByte, &glob, "255"},
      {"byte not negative", "-5", zrByte, &glob, "0"},
      {"position padded with zeros", "7", zrPoziceKVazby, &glob, "0007"},
      {"position cut", "123456", zrPoziceKVazby, &glob, "1234"},
      {"position without settings", " 7 ", zrPoziceKVazby, &nenacteno, "7"},
      {"operation padded with zeros", "5", zrOperace, &glob, "0005"},
      {"operation padded with blanks", "5", zrOperace, &nenacteno, "   5"},
      {"registration number padded on the right", "12", zrRegCis, &glob, "120000"},
      {"registration number without settings", " 12 ", zrRegCis, &nenacteno, "12"},
  };
  // Numeric kinds accept a comma or a point and drop the fraction, then clamp to the range of the
  // type: 2147483647 for a number, 0 to 255 for a byte. Blank text stays empty, whereas text that
  // is no number becomes 0.
  for (const Pripad& p : pripady) EXPECT_EQ(Zarovnej(p.text, p.zr, *p.g), p.vysledek) << p.nazev;
}

}  // namespace

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "QtApp.h"
#include "plgNapojWidgety.h"

namespace {

TEST_F(NapojTest, WidgetsDriveTheBindingTypingLeavingAndTheButton) {
  TestApp();
  db.answer("SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'A-01'",
            {Radky({"ID", "Kod", "Nazev"}, {{I(7), T("A-01"), T("Regál A")}})});
  QLineEdit editKod, editNazev;
  QLabel popis;
  QPushButton tlacitko;
  TEditContrN cKod(&editKod), cNazev(&editNazev);
  TNapoj napoj(host());
  auto pole = std::make_shared<TLocalField>();
  TObjNapojStandard& n = napoj.napoj_UmisteniFr(pole, 52, "", "", {&cKod, &cNazev});
  n.Glob = &glob;
  PripojCombo(n, 0, &editKod, &tlacitko);
  QTest::keyClicks(&editKod, "A-01");
  QTest::keyClick(&editKod, Qt::Key_Return);
  EXPECT_EQ(pole->GetAsInteger(), 7);
  EXPECT_EQ(editNazev.text().toStdString(), "Regál A");

  // Typing again drops the key; the button opens the selection with the typed text.
  QTest::keyClick(&editKod, Qt::Key_Backspace);
  EXPECT_TRUE(pole->isNull());
  tlacitko.click();
  ASSERT_EQ(ops("VyberZaznam").size(), 1u);
  EXPECT_EQ(ops("VyberZaznam")[0]["args"][2], nullptr);
  EXPECT_EQ(ops("VyberZaznam")[0]["args"][5], "Kod");
  EXPECT_EQ(ops("VyberZaznam")[0]["args"][6], "A-0");
}

}  // namespace

namespace {

TEST_F(NapojTest, ANumberBindingWritesTypedNumbersAndRefusesOtherText) {
  TplgQuery zaznam;
  TplgTabulkaDef t;
  t.JmenoSys = "GTabTest";
  t.Atributy = {{.JmenoSys = "Mnozstvi", .Typ = taNumeric_19_6, .NULL_ = nNULL}};
  zaznam.VytvorPole(t);
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  // Loads the value as if read from the database, giving the binding something to fill the control
  // from.
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("Mnozstvi"), Variant(2.5));
  TNapoj napoj(host());
  int zmeny = 0;
  napoj.napoj_floatDB(&kod, zaznam, "Mnozstvi", [&] { ++zmeny; });
  // Filling alone does not write the number back unless asked.
  napoj.UpdateAndNaplnAll(false, true, true);
  EXPECT_EQ(kod.text, "2.5");
  EXPECT_EQ(zmeny, 0);
  kod.text = "3,25";
  // The decimal comma is accepted, so "3,25" is stored as 3.25 and the callback runs for the
  // change.
  napoj.UpdateAtr("Mnozstvi", true);
  EXPECT_EQ(zaznam.PoleJmenem("Mnozstvi").Hodnota.toDouble(), 3.25);
  EXPECT_EQ(zmeny, 1);
  // Text that is no number leaves the last good value, 3.25, in the record. AllDataOK then refuses
  // and focuses the control, so the mismatch cannot pass unnoticed.
  kod.text = "tři";
  napoj.UpdateAll(true, true);
  EXPECT_EQ(zaznam.PoleJmenem("Mnozstvi").Hodnota.toDouble(), 3.25);
  EXPECT_FALSE(napoj.AllDataOK());
  EXPECT_EQ(kod.focused, 1);
  // Blank text is not an error for this nullable column: it is written as NULL and the binder is
  // valid again.
  kod.text = " ";
  napoj.UpdateAll(true, false);
  EXPECT_TRUE(zaznam.PoleJmenem("Mnozstvi").Hodnota.isNull());
  EXPECT_TRUE(napoj.AllDataOK());
  EXPECT_TRUE(sql().empty());
}

}  // namespace

// The configuration editor offscreen: its form, the lookups bound to the handling-unit module's browses,
// the warehouse list and its stored text, the editor without the module; and the configuration command
// that opens the configuration browse, whose Edit writes the row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "konfigurace/TedKonfigurace.h"
#include "konfigurace/plgKonfiguraceSklady.h"
#include "plgDefVorkan.h"
#include "ui/ObEditor.h"
#include "wms/VyrobaARealizaceTestPomocne.h"

namespace vyroba_test {
namespace {

const char* const kPrehledKategorii =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where "
    "NazevSys=N'hvw_Vorkan_KategorieManJed'), 0)";
const char* const kPrehledManJed =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'), 0)";

TEST(SkladyVC, TheStoredTextPutsEveryWarehouseBetweenTwoCommas) {
  struct {
    const char* nazev;
    std::string text;
    std::vector<std::string> sklady;
  } pripady[] = {
      {"empty", "", {}},
      {"only_comma", ",", {}},
      {"one", ",100,", {"100"}},
      {"two_in_order", ",100,200,", {"100", "200"}},
      {"no_closing_comma", ",100,200", {"100", "200"}},
      {"piece_before_first_comma_skipped", "9,100,", {"100"}},
      {"no_comma_at_all", "100", {}},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.nazev);
    EXPECT_EQ(konfigurace::RozeberSkladyVC(p.text), p.sklady);
  }
  EXPECT_EQ(konfigurace::SestavSkladyVC({}), ",");
  EXPECT_EQ(konfigurace::SestavSkladyVC({"100"}), ",100,");
  EXPECT_EQ(konfigurace::SestavSkladyVC({"100", "020"}), ",100,020,");
  std::vector<std::string> sklady = {"100"};
  EXPECT_FALSE(konfigurace::PridejSklad(sklady, "100"));
  EXPECT_TRUE(konfigurace::PridejSklad(sklady, "300"));
  EXPECT_EQ(sklady, (std::vector<std::string>{"100", "300"}));
}

// The configuration row in an editor over a scripted database, with or without the module's browses.
struct TEditorKonfigurace {
  host_test::TKatalogVorkan katalog;
  host::ScriptedDatabase db;
  std::unique_ptr<host_test::TSpojeni> spojeni;
  TplgQuery zaznam;

  explicit TEditorKonfigurace(std::optional<std::string> skladyVC, bool modul = true,
                              host::Answers odpovedi = {}) {
    TestApp();
    db.answer(kPrehledKategorii, {Radek({Cislo(modul ? 100201 : 0)})});
    db.answer(kPrehledManJed, {Radek({Cislo(100200)})});
    spojeni = std::make_unique<host_test::TSpojeni>(db, host::HostState{}, std::move(odpovedi));
    zaznam.VytvorPole(*katalog.kat.DefiniceTabulky(tGTabKonfigurace));
    zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
    TplgQuery::NactiHodnotu(zaznam.PoleJmenem("ID"), Cislo(0));
    TplgQuery::NactiHodnotu(zaznam.PoleJmenem("Kategorie1Rad"), Text("K1"));
    TplgQuery::NactiHodnotu(zaznam.PoleJmenem("TiskFormManJed"), Cislo(12));
    TplgQuery::NactiHodnotu(zaznam.PoleJmenem("SkladyVC"), skladyVC ? Text(*skladyVC) : Variant::null());
  }
  std::vector<std::string> texty(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& e : spojeni->transcript.ofOp(op)) out.push_back(e["args"][0].get<std::string>());
    return out;
  }
  std::string SkladyVC() const {
    const TplgPole* p = zaznam.NajdiPole("SkladyVC");
    const Variant& v = p->Hodnota;
    return v.isNullOrEmpty() ? "(null)" : v.toUtf8();
  }
};

std::vector<std::string> Polozky(const TedKonfigurace& f) {
  return f.Sklady();
}

TEST(TedKonfigurace, HasItsCaptionItsOneTabAndTheLookupsOfTheModulesBrowses) {
  TEditorKonfigurace e(",100,200,");
  TedKonfigurace f(nullptr, e.spojeni->H(), nullptr, e.zaznam);
  f.show();
  EXPECT_EQ(f.windowTitle().toStdString(), "Konfigurace");
  ASSERT_EQ(f.PageControlEdit->count(), 1);
  EXPECT_EQ(f.PageControlEdit->tabText(0).toStdString(), "1 - Příjem materiálu");
  EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "fixed border";
  EXPECT_EQ(f.lblSkladyVC->text().remove('&').toStdString(), "Sklady pro gen. štítků:");
  EXPECT_EQ(f.btnPridej->text().remove('&').toStdString(), "+");
  EXPECT_EQ(f.btnOdeber->text().remove('&').toStdString(), "-");
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"100", "200"}));
  EXPECT_TRUE(e.texty("Informace").empty());

  ASSERT_TRUE(f.MaVazby());
  ASSERT_EQ(f.napojovatko->Pocet(), 4u);
  struct {
    const char* pole;
    const char* tabulka;
    const char* klic;
    int browse;
    const char* where;
    const char* titulek;
  } vazby[] = {
      {"Kategorie1Rad", "hvw_Vorkan_KategorieManJed", "Kategorie", 100201,
       "hvw_Vorkan_KategorieManJed.RadMJ=1", "Kategorie 1. řádu"},
      {"Kategorie2Rad", "hvw_Vorkan_KategorieManJed", "Kategorie", 100201,
       "hvw_Vorkan_KategorieManJed.RadMJ=2", "Kategorie 2. řádu"},
      {"TiskFormManJed", "TabFormDef", "ID", 7, "TabFormDef.Skupina=100200 and TabFormDef.Aktivni=1",
       "Tiskový formulář manipulační jednotky"},
      {"TiskFormBal", "TabFormDef", "ID", 7, "TabFormDef.Skupina=100200 and TabFormDef.Aktivni=1",
       "Tiskový formulář balení"},
  };
  for (const auto& v : vazby) {
    SCOPED_TRACE(v.pole);
    auto* n = dynamic_cast<TObjNapojStandard*>(f.napojovatko->GetObjNapojeniAtr(v.pole));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->HlavniTabulka, v.tabulka);
    EXPECT_EQ(n->SysNazevKey, v.klic);
    EXPECT_EQ(n->browse, v.browse);
    EXPECT_EQ(n->FwhereSys, v.where);
    EXPECT_EQ(n->FtitulekPrenos, v.titulek);
  }
  // The category and the print form of the record were looked up to fill the controls.
  const std::vector<std::string> dotazy = e.texty("OtevriSQL");
  EXPECT_NE(std::find(dotazy.begin(), dotazy.end(),
                      "SELECT Kategorie FROM hvw_Vorkan_KategorieManJed WHERE Kategorie=N'K1' "),
            dotazy.end());
  EXPECT_NE(std::find(dotazy.begin(), dotazy.end(), "SELECT ID,Nazev FROM TabFormDef WHERE ID=12 "),
            dotazy.end());
}

TEST(TedKonfigurace, AnEmptyOrNullListShowsNothingAndRemovingTheLastWarehouseStoresAComma) {
  for (std::optional<std::string> text :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(",")}) {
    TEditorKonfigurace e(text);
    TedKonfigurace f(nullptr, e.spojeni->H(), nullptr, e.zaznam);
    f.show();
    EXPECT_EQ(f.lbSkladyVC->count(), 0) << text.value_or("(null)");
  }
  TEditorKonfigurace e(",100,200,");
  TedKonfigurace f(nullptr, e.spojeni->H(), nullptr, e.zaznam);
  f.show();
  f.lbSkladyVC->setCurrentRow(0);
  f.btnOdeber->click();
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"200"}));
  EXPECT_EQ(e.SkladyVC(), ",200,");
  f.lbSkladyVC->setCurrentRow(0);
  f.btnOdeber->click();
  EXPECT_EQ(f.lbSkladyVC->count(), 0);
  EXPECT_EQ(e.SkladyVC(), ",");
  EXPECT_TRUE(e.zaznam.PoleJmenem("SkladyVC").Zmeneno);
  // Nothing selected: nothing removed.
  f.btnOdeber->click();
  EXPECT_EQ(e.SkladyVC(), ",");
}

TEST(TedKonfigurace, PlusAppendsAChosenWarehouseOnceAndRewritesTheText) {
  host::Answers odpovedi;
  odpovedi.push("VyberZaznam", {{"value", "300"}});
  odpovedi.push("VyberZaznam", {{"value", "100"}});
  odpovedi.push("VyberZaznam", nlohmann::json::object());
  odpovedi.push("VyberZaznam", {{"value", "1,2"}});
  odpovedi.push("VyberZaznam", {{"value", "EXP'A"}});
  TEditorKonfigurace e(",100,", true, std::move(odpovedi));
  TedKonfigurace f(nullptr, e.spojeni->H(), nullptr, e.zaznam);
  f.show();
  f.btnPridej->click();
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"100", "300"}));
  EXPECT_EQ(e.SkladyVC(), ",100,300,");
  // Already listed: the list stays, the same text is written again.
  TplgQuery::NactiHodnotu(e.zaznam.PoleJmenem("SkladyVC"), Text("(jiný)"));
  f.btnPridej->click();
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"100", "300"}));
  EXPECT_EQ(e.SkladyVC(), ",100,300,");
  // Nothing chosen: nothing written.
  TplgQuery::NactiHodnotu(e.zaznam.PoleJmenem("SkladyVC"), Text(",100,300,"));
  f.btnPridej->click();
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"100", "300"}));
  // A code with the list's separator in it is refused.
  f.btnPridej->click();
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"100", "300"}));
  EXPECT_EQ(e.texty("Chyba"), std::vector<std::string>{"Chybné číslo skladu: 1,2"});
  // A code is a text: letters and a quote are a warehouse code like any other.
  f.btnPridej->click();
  EXPECT_EQ(Polozky(f), (std::vector<std::string>{"100", "300", "EXP'A"}));
  EXPECT_EQ(e.SkladyVC(), ",100,300,EXP'A,");

  const auto vybery = e.spojeni->transcript.ofOp("VyberZaznam");
  ASSERT_EQ(vybery.size(), 5u);
  EXPECT_EQ(vybery[0]["args"], nlohmann::json::parse(R"([4, "Cislo", null, "", "Sklady", "", ""])"));
}

TEST(TedKonfigurace, WithoutTheModulesBrowsesItOpensWithTheMessageAndWithoutLookups) {
  TEditorKonfigurace e(",100,", false);
  TedKonfigurace f(nullptr, e.spojeni->H(), nullptr, e.zaznam);
  f.show();
  EXPECT_EQ(e.texty("Informace"),
            std::vector<std::string>{"Vyskytla se neočekávaná chyba. Pravděpodobně nemáte "
                                     "nainstalovaný plugin \"Lomarit\"."});
  EXPECT_FALSE(f.MaVazby());
  EXPECT_EQ(f.napojovatko->Pocet(), 0u);
  EXPECT_EQ(f.lbSkladyVC->count(), 0);
  EXPECT_FALSE(f.btnPridej->isEnabled());
  // The values stay editable as plain fields of the record.
  EXPECT_EQ(f.edKategorie1Rad->text().toStdString(), "K1");
  EXPECT_EQ(f.edTiskFormManJedID->text().toStdString(), "12");
  f.btnPridej->click();
  EXPECT_TRUE(e.spojeni->transcript.ofOp("VyberZaznam").empty());
  EXPECT_EQ(e.SkladyVC(), ",100,");
}

class KonfiguracniPrikazTest : public TAkceTest {};

TEST_F(KonfiguracniPrikazTest, TheConfigurationCommandOpensTheBrowseWhoseEditWritesTheRow) {
  db.answer("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_GTabKonfiguraceUniKaprolint'",
            {Radek({Cislo(1)})});
  host::HostState menu;
  menu.browse = 871;
  menu.command = -4;
  host_test::TSpojeni prikaz(db, menu);
  EXPECT_NO_THROW(Spust(prikaz.H()));
  const auto otevreni = prikaz.transcript.ofOp("OtevriPrehledCislo");
  ASSERT_EQ(otevreni.size(), 1u);
  EXPECT_EQ(otevreni[0]["args"][0], 100001);

  db.answer(
      "SELECT ID,Kategorie1Rad,Kategorie2Rad,TiskFormManJed,TiskFormBal,SkladyVC FROM "
      "GTabKonfiguraceUniKaprolint WHERE ID=0",
      {Radek({Cislo(0), Text("K1"), Text("P2"), Cislo(12), Variant::null(), Text(",100,")})});
  db.answer("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=1",
            {Radek({Text("hvw_GTabKonfiguraceUniKaprolint")})});
  for (const auto& [view, cislo] :
       {std::pair{"hvw_Vorkan_KategorieManJed", 100007}, std::pair{"hvw_Vorkan_ManJed", 100008}})
    db.answer(
        std::string("select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'") +
            view + "'), 0)",
        {Radek({Cislo(cislo)})});
  obui::ScopedEditorDriver editor([](const obui::EditorRequest& r) {
    EXPECT_EQ(r.table, "GTabKonfiguraceUniKaprolint");
    return obui::EditorAnswer{true, {{"SkladyVC", ",100,200,"}}};
  });
  EXPECT_EQ(beh.Spust(Stav(100001, "hvw_GTabKonfiguraceUniKaprolint", Cislo(0)),
                      "{201E0B44-7901-475E-80DA-962304CBDBC9}"),
            "");
  const std::vector<std::string> kroky = beh.Kroky();
  // The row read, the configuration's own editor opened on it (its browse, its remembered size, the
  // handling-unit module's browses for its lookups), the answer written and the browse refreshed.
  EXPECT_EQ(kroky,
            (std::vector<std::string>{
                "SELECT ID,Kategorie1Rad,Kategorie2Rad,TiskFormManJed,TiskFormBal,SkladyVC FROM "
                "GTabKonfiguraceUniKaprolint WHERE ID=0",
                "SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=1",
                "SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\rWHERE "
                "LoginName = SUSER_SNAME() AND FormIdent = N'TedKonfiguracehvw_GTabKonfiguraceUniKaprolint'",
                "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where "
                "NazevSys=N'hvw_Vorkan_KategorieManJed'), 0)",
                "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where "
                "NazevSys=N'hvw_Vorkan_ManJed'), 0)",
                // The lookups show the values the row holds; the empty print form reads nothing.
                "SELECT Kategorie FROM hvw_Vorkan_KategorieManJed WHERE Kategorie=N'K1' ",
                "SELECT Kategorie FROM hvw_Vorkan_KategorieManJed WHERE Kategorie=N'P2' ",
                "SELECT ID,Nazev FROM TabFormDef WHERE ID=12 ",
                "UPDATE GTabKonfiguraceUniKaprolint SET \rSkladyVC=N',100,200,'\rWHERE ID=0\rSELECT 0",
                "Obnov 0"}));
}

}  // namespace
}  // namespace vyroba_test

// The palletization dialog offscreen: its look, the two lists and their context menus, the content list
// read again on clicks and keys, and the commands New, Add (through the host's multi-selection), Remove,
// Delete with its refusal, and Print.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "prijem/TfrmPaletizace.h"

namespace {

com::Variant T(const char* t) {
  return com::Variant::fromUtf8(t);
}
com::Variant I(int v) {
  return com::Variant(std::int32_t(v));
}
const com::Variant N = com::Variant::null();

const char* const kDoklad = "select IDDoklad from TabPohybyZbozi where ID=501";
const char* const kPalety =
    "select mj.ID, mj.SSCC from GTabVazbaManJedDoklad v inner join hvw_Vorkan_ManJed mj on mj.ID=v.ID where "
    "v.IDDoklad=77 order by mj.ID";
// The boxes of receipt 77 that stand on no pallet, on the view under `a`.
std::string Nepriazene(const std::string& a) {
  return a + ".Kategorie=(select Kategorie1Rad from GTabKonfiguraceUniKaprolint where ID=0) and " + a +
         ".IDNadrizeneManJed is null and exists(select * from hvw_Vorkan_ManJedPol mjp inner join "
         "TabPohybyZbozi pz "
         "on pz.IDDoklad=77 inner join TabStavSkladu ss on ss.ID=pz.IDZboSklad inner join TabVyrCP cp on "
         "cp.IDPolozkaDokladu=pz.ID inner join TabVyrCS vcs on vcs.ID=cp.IDVyrCis where mjp.IDManJed=" +
         a +
         ".ID and mjp.IDKmenZbozi=ss.IDKmenZbozi and mjp.VyrCislo=vcs.Nazev1) and not exists(select * from "
         "GTabVazbaManJedDoklad v where v.ID=" +
         a + ".ID and (v.IDDoklad is null or v.IDDoklad<>77))";
}
const std::string kNepriazenaBaleni =
    "select mj.ID, mj.SSCC, kz.CisloZbozi, kz.Nazev1, mjp.VyrCislo\rfrom hvw_Vorkan_ManJed mj\rleft outer "
    "join "
    "hvw_Vorkan_ManJedPol mjp on mjp.IDManJed=mj.ID\rleft outer join TabKmenZbozi kz on "
    "kz.ID=mjp.IDKmenZbozi\r"
    "where " +
    Nepriazene("mj") + "\rorder by mj.ID, mjp.ID";
std::string Obsah(int paleta) {
  return "select mj.ID, mj.SSCC, kz.CisloZbozi, kz.Nazev1, (select top 1 vcs.Nazev1 from TabVyrCS vcs inner "
         "join "
         "TabStavSkladu ss on ss.ID=vcs.IDStavSkladu where ss.IDKmenZbozi=mjp.IDKmenZbozi and "
         "vcs.Nazev1=mjp.VyrCislo)\rfrom hvw_Vorkan_ManJed mj\rinner join hvw_Vorkan_ManJed pal on "
         "pal.ID=mj.IDNadrizeneManJed\rleft outer join hvw_Vorkan_ManJedPol mjp on mjp.IDManJed=mj.ID\rleft "
         "outer "
         "join TabKmenZbozi kz on kz.ID=mjp.IDKmenZbozi\rwhere mj.IDNadrizeneManJed=" +
         std::to_string(paleta) +
         " and mj.Kategorie=(select Kategorie1Rad from GTabKonfiguraceUniKaprolint where ID=0) and "
         "pal.Kategorie=(select Kategorie2Rad from GTabKonfiguraceUniKaprolint where ID=0)\rorder by mj.ID, "
         "mjp.ID";
}
const char* const kNovaPaleta =
    "DECLARE @IDPolozka INT, @IDDoklad INT, @IDSklad NVARCHAR(30), @IDUmisteni INT, @Kategorie2 NVARCHAR(2), "
    "@IDManJed INT\r"
    "SET @IDPolozka=501\r"
    "SELECT @Kategorie2=Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
    "IF @Kategorie2 IS NULL\rBEGIN\rRAISERROR(N'V konfiguraci není zadána kategorie 2. řádu.', 16, 1)\r"
    "SELECT 0, N''\rRETURN\rEND\r"
    "SELECT @IDDoklad=pz.IDDoklad, @IDSklad=dz.IDSklad FROM TabPohybyZbozi pz INNER JOIN TabDokladyZbozi dz "
    "ON "
    "dz.ID=pz.IDDoklad WHERE pz.ID=@IDPolozka\r"
    "SELECT @IDUmisteni=se._prijmovaZonaMaterialu FROM TabStrom s INNER JOIN TabStrom_EXT se ON se.ID=s.ID "
    "WHERE "
    "s.Cislo=@IDSklad\r"
    "IF @IDUmisteni IS NULL\rBEGIN\rRAISERROR(N'V nastavení skladu není nastavena příjmová zóna.', 16, 1)\r"
    "SELECT 0, N''\rRETURN\rEND\r"
    "EXEC @IDManJed=dbo.DUV_Vorkan_ManJed_GetNewManJed @Kategorie=@Kategorie2, @IDNadrizeneManJed=NULL\r"
    "INSERT GTabVazbaManJedDoklad(ID, IDDoklad) VALUES(@IDManJed, @IDDoklad)\r"
    "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil) VALUES(@IDManJed, 3, @IDSklad, "
    "@IDUmisteni)\r"
    "SELECT ID, SSCC FROM hvw_Vorkan_ManJed WHERE ID=@IDManJed";
const char* const kCisloPrehledu =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'), 0)";
const char* const kNaPaletu900 =
    "DECLARE @IDPaleta INT, @Sklad NVARCHAR(30), @IDManJed INT\rSET @IDPaleta=900\r"
    "SELECT @Sklad=Sklad FROM hvw_Vorkan_ManJed WHERE ID=@IDPaleta\r"
    "SELECT @IDManJed=MIN(ID) FROM #Oznacene\r"
    "WHILE @IDManJed IS NOT NULL\rBEGIN\r"
    "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) VALUES(@IDManJed, "
    "3, "
    "@Sklad, NULL, @IDPaleta)\r"
    "SELECT @IDManJed=MIN(ID) FROM #Oznacene WHERE ID>@IDManJed\r"
    "END";
std::string ZPalety(int krabice) {
  return "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) SELECT ID, "
         "3, "
         "Sklad, IDUmisteni, NULL FROM hvw_Vorkan_ManJed WHERE ID=" +
         std::to_string(krabice);
}
std::string Nese(int paleta) {
  return "select case when exists(select * from hvw_Vorkan_ManJed where IDNadrizeneManJed=" +
         std::to_string(paleta) + ") then 1 else 0 end";
}
const char* const kTiskForm = "select TiskFormManJed from GTabKonfiguraceUniKaprolint where ID=0";

struct Hostitel : host_test::TSpojeniNa<host::ScriptedDatabase> {
  TOrbeno H() const { return spojeni.H(); }
  Hostitel() {
    TestApp();
    db.answer(kDoklad, {{{"IDDoklad"}, {{I(77)}}}});
    db.answer(kPalety, {{{"ID", "SSCC"}, {{I(900), T("385000000000000900")}}}});
    db.answer(kNepriazenaBaleni, {{{"ID", "SSCC", "CisloZbozi", "Nazev1", "VyrCislo"},
                                   {{I(31), T("385000000000000031"), T("M-1"), T("Plech"), T("Š-7")},
                                    {I(32), T("385000000000000032"), N, N, N}}}});
    db.answer(Obsah(900), {{{"ID", "SSCC", "CisloZbozi", "Nazev1", "Nazev"},
                            {{I(33), T("385000000000000033"), T("M-1"), T("Plech"), T("Š-7/1")}}}});
    db.answer(kCisloPrehledu, {{{""}, {{I(100123)}}}});
  }
  //! The SQL and host operations since the mark, as lines.
  std::vector<std::string> od(std::size_t znacka) const {
    std::vector<std::string> out;
    const auto& e = transcript.entries();
    for (std::size_t i = znacka; i < e.size(); ++i) {
      const std::string op = e[i].value("op", "");
      const auto& a = e[i]["args"];
      if (op == "OtevriSQL" || op == "SpustSQL") {
        if (a[0] != "SELECT * FROM TabHGlob") out.push_back(a[0].get<std::string>());
      } else if (op == "Informace" || op == "VyberZaznamy" || op == "Tisk" || op == "OtevriPrehled") {
        std::string s = op + ":";
        for (const auto& x : a) s += " " + (x.is_string() ? x.get<std::string>() : x.dump());
        out.push_back(s);
      }
    }
    return out;
  }
  std::size_t znacka() const { return transcript.entries().size(); }
};

std::vector<std::string> Texty(QListWidget* l) {
  std::vector<std::string> r;
  for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
  return r;
}

void Klik(QListWidget* l, int radek, Qt::KeyboardModifiers m = {}) {
  QTest::mouseClick(l->viewport(), Qt::LeftButton, m, l->visualItemRect(l->item(radek)).center());
}

}  // namespace

TEST(TfrmPaletizace, HasItsCaptionSizeListsButtonsAndContextMenus) {
  Hostitel h;
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  EXPECT_EQ(f.windowTitle().toStdString(), "Paletizace");
  EXPECT_EQ(f.size(), QSize(684, 615));
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(f.minimumSize(), QSize(684, 577));
  EXPECT_EQ(f.Splitter1->count(), 2);
  EXPECT_EQ(f.lPalety->text().remove('&').toStdString(), "Seznam palet");
  EXPECT_EQ(f.lObsah->text().remove('&').toStdString(), "Obsah palety");
  EXPECT_EQ(f.lbPalety->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(f.lbObsah->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(f.lHlaska->isHidden());
  auto texty = [](QListWidget* l) {
    std::vector<std::string> r;
    for (QAction* a : l->actions()) r.push_back(a->text().toStdString());
    return r;
  };
  EXPECT_EQ(f.lbPalety->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_EQ(texty(f.lbPalety), (std::vector<std::string>{"Nový", "Zrušit", "Tisk"}));
  EXPECT_EQ(texty(f.lbObsah), (std::vector<std::string>{"Přidat", "Odebrat"}));
  EXPECT_EQ(Texty(f.lbPalety), (std::vector<std::string>{"Nepřiřazená balení", "385000000000000900"}));
  EXPECT_EQ(Texty(f.lbObsah), std::vector<std::string>{});
  for (QPushButton* b : {f.bNovy, f.bZrusit, f.bTisk, f.bPridat, f.bOdebrat, f.bOK})
    EXPECT_TRUE(b->isEnabled());
}

TEST(TfrmPaletizace, TheContentListFollowsEveryClickAndKeyInThePalletList) {
  Hostitel h;
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  const std::size_t z = h.znacka();
  Klik(f.lbPalety, 0);
  EXPECT_EQ(Texty(f.lbObsah),
            (std::vector<std::string>{"385000000000000031 (M-1 Plech Š-7)", "385000000000000032 (  )"}));
  QTest::keyClick(f.lbPalety, Qt::Key_Down);
  EXPECT_EQ(Texty(f.lbObsah), (std::vector<std::string>{"385000000000000033 (M-1 Plech Š-7/1)"}));
  // Two pallet entries selected: nothing to show.
  Klik(f.lbPalety, 0, Qt::ControlModifier);
  EXPECT_EQ(f.lbPalety->selectedItems().size(), 2);
  EXPECT_EQ(Texty(f.lbObsah), std::vector<std::string>{});
  // A click on the selected entry reads its contents again.
  Klik(f.lbPalety, 1);
  Klik(f.lbPalety, 1);
  EXPECT_EQ(h.od(z), (std::vector<std::string>{kNepriazenaBaleni, Obsah(900), Obsah(900), Obsah(900)}));
}

TEST(TfrmPaletizace, NewCreatesAPalletOfTheReceiptAndAppendsItsCode) {
  Hostitel h;
  h.db.answer(kNovaPaleta, {{{"ID", "SSCC"}, {{I(901), T("385000000000000901")}}}});
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  const std::size_t z = h.znacka();
  f.bNovy->click();
  EXPECT_EQ(h.od(z), std::vector<std::string>{kNovaPaleta});
  EXPECT_EQ(Texty(f.lbPalety),
            (std::vector<std::string>{"Nepřiřazená balení", "385000000000000900", "385000000000000901"}));
  ASSERT_EQ(f.Model().Palety().size(), 3u);
  EXPECT_EQ(f.Model().Palety()[2].ID, 901);
}

TEST(TfrmPaletizace, AMissingPalletCategoryIsTheServersMessageAndAddsNothing) {
  Hostitel h;
  h.db.fail("DECLARE @IDPolozka INT, @IDDoklad INT.*",
            host::SqlError(50000, 16, "V konfiguraci není zadána kategorie 2. řádu."));
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  const std::size_t z = h.znacka();
  f.bNovy->click();
  EXPECT_EQ(f.lbPalety->count(), 2);
  std::vector<std::string> chyby;
  for (const auto& e : h.transcript.ofOp("Chyba")) chyby.push_back(e["args"][0].get<std::string>());
  EXPECT_EQ(chyby, std::vector<std::string>{"V konfiguraci není zadána kategorie 2. řádu."});
  EXPECT_EQ(h.od(z), std::vector<std::string>{kNovaPaleta});
}

TEST(TfrmPaletizace, AddPutsTheBoxesChosenInTheHostsMultiSelectionOntoTheOnePallet) {
  Hostitel h;
  h.answers.push("VyberZaznamy", "31, 32");
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  // Without one real pallet selected nothing happens.
  Klik(f.lbPalety, 0);
  std::size_t z = h.znacka();
  f.bPridat->click();
  EXPECT_EQ(h.od(z), std::vector<std::string>{});
  Klik(f.lbPalety, 1);
  z = h.znacka();
  f.bPridat->click();
  EXPECT_EQ(
      h.od(z),
      (std::vector<std::string>{
          kCisloPrehledu,
          "VyberZaznamy: 100123 ID " + Nepriazene("hvw_Vorkan_ManJed") + " Manipulační jednotky 1. řádu",
          "IF OBJECT_ID('tempdb..#Oznacene')IS NULL CREATE TABLE #Oznacene (ID INT NOT NULL) ELSE "
          "TRUNCATE TABLE #Oznacene",
          "INSERT #Oznacene(ID) VALUES(31)\rINSERT #Oznacene(ID) VALUES(32)\r",
          kNaPaletu900,
          Obsah(900),
      }));
  // No choice in the multi-selection: nothing is moved.
  z = h.znacka();
  f.bPridat->click();
  EXPECT_EQ(h.od(z), (std::vector<std::string>{kCisloPrehledu,
                                               "VyberZaznamy: 100123 ID " + Nepriazene("hvw_Vorkan_ManJed") +
                                                   " Manipulační jednotky 1. řádu",
                                               Obsah(900)}));
}

TEST(TfrmPaletizace, AnAnswerOfTheMultiSelectionThatIsNotAListOfIdsReachesNoSql) {
  Hostitel h;
  h.answers.push("VyberZaznamy", "31;DROP TABLE TabVyrCS");
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  Klik(f.lbPalety, 1);
  const std::size_t z = h.znacka();
  f.bPridat->click();
  EXPECT_EQ(h.od(z), (std::vector<std::string>{kCisloPrehledu, "VyberZaznamy: 100123 ID " +
                                                                   Nepriazene("hvw_Vorkan_ManJed") +
                                                                   " Manipulační jednotky 1. řádu"}));
  std::vector<std::string> chyby;
  for (const auto& e : h.transcript.ofOp("Chyba")) chyby.push_back(e["args"][0].get<std::string>());
  EXPECT_EQ(chyby, std::vector<std::string>{"Seznam ID záznamů \001" + std::string("31;DROP TABLE TabVyrCS") +
                                            "\001 není seznamem celých čísel oddělených čárkami!"});
}

TEST(TfrmPaletizace, RemoveTakesTheSelectedBoxesOffThePallet) {
  Hostitel h;
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  Klik(f.lbPalety, 1);
  Klik(f.lbObsah, 0);
  const std::size_t z = h.znacka();
  f.bOdebrat->click();
  EXPECT_EQ(h.od(z), (std::vector<std::string>{ZPalety(33), Obsah(900)}));
}

TEST(TfrmPaletizace, DeletingAPalletThatCarriesABoxIsRefusedAndThePalletStays) {
  Hostitel h;
  h.db.answer(Nese(900), {{{""}, {{I(1)}}}});
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  Klik(f.lbPalety, 1);
  const std::size_t z = h.znacka();
  f.bZrusit->click();
  EXPECT_EQ(h.od(z),
            (std::vector<std::string>{
                Nese(900),
                "Informace: Položku 385000000000000900 nelze odstranit, protože má na sobě navázané krabice.",
                kPalety,
            }));
  EXPECT_EQ(Texty(f.lbPalety), (std::vector<std::string>{"Nepřiřazená balení", "385000000000000900"}));
}

TEST(TfrmPaletizace, DeletingAnEmptyPalletRunsTheModulesDeleteAndReadsTheListsAgain) {
  Hostitel h;
  h.db.answer(Nese(900), {{{""}, {{I(0)}}}});
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  // The unassigned boxes are no pallet and are left out.
  Klik(f.lbPalety, 0);
  Klik(f.lbPalety, 1, Qt::ControlModifier);
  const std::size_t z = h.znacka();
  f.bZrusit->click();
  EXPECT_EQ(h.od(z),
            (std::vector<std::string>{Nese(900),
                                      "EXEC dbo.DUV_Vorkan_ManJed_SmazaniManJed @IDManJed=900\rDELETE v FROM "
                                      "GTabVazbaManJedDoklad v WHERE v.ID=900 AND NOT EXISTS(SELECT * FROM "
                                      "hvw_Vorkan_ManJed mj WHERE mj.ID=v.ID)",
                                      kPalety}));
  EXPECT_EQ(Texty(f.lbObsah), std::vector<std::string>{});
}

TEST(TfrmPaletizace, PrintUsesTheConfiguredFormForPalletsAndOpensTheBrowseForTheUnassignedBoxes) {
  Hostitel h;
  h.db.answer(kTiskForm, {{{"TiskFormManJed"}, {{I(5)}}}});
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  Klik(f.lbPalety, 0);
  Klik(f.lbPalety, 1, Qt::ControlModifier);
  const std::size_t z = h.znacka();
  f.bTisk->click();
  EXPECT_EQ(h.od(z), (std::vector<std::string>{
                         kTiskForm,
                         kCisloPrehledu,
                         "OtevriPrehled: 100123 " + Nepriazene("hvw_Vorkan_ManJed"),
                         "Tisk: 100123 5 hvw_Vorkan_ManJed.ID=900",
                     }));
}

TEST(TfrmPaletizace, PrintWithoutAConfiguredFormSaysSoAndPrintsNothing) {
  Hostitel h;
  h.db.answer(kTiskForm, {{{"TiskFormManJed"}, {{N}}}});
  TfrmPaletizace f(h.H(), 501, false, false);
  f.Priprav();
  f.show();
  // Nothing selected: print does nothing at all.
  std::size_t z = h.znacka();
  f.bTisk->click();
  EXPECT_EQ(h.od(z), std::vector<std::string>{});
  Klik(f.lbPalety, 1);
  z = h.znacka();
  f.bTisk->click();
  EXPECT_EQ(h.od(z),
            (std::vector<std::string>{
                kTiskForm,
                "Informace: Nelze provést tisk. V konfiguraci pluginu není specifikován tiskový formulář."}));
}

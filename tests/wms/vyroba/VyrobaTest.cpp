// Production supply through the entry: the relocation requests (new computation, closing), the generation of
// requests from the relocation-and-securing rows, and the production orders' packaging and handling units.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "plgDotazy.h"
#include "ui/ObModal.h"
#include "wms/VyrobaARealizaceTestPomocne.h"

namespace vyroba_test {
namespace {

const char* const kViewPozadavky = "hvw_GTabPozadNaPreskladDoVyroby";
const char* const kViewPreskladneni = "hvw_GTabPreskladneniAZajisteni";
const char* const kGuidNovy = "{BA459C82-8E64-45AC-A19A-6654EEC2C9BF}";
const char* const kGuidUzavreni = "{86288665-D5A7-4844-B26E-92E1335BCCD2}";
const char* const kGuidGenerovat = "{9FD33862-D207-4CA0-8E48-83B3ACADA24C}";
const char* const kGuidMnozstvi = "{54D39BD8-A8B8-492E-A286-0DE2CAF110CC}";
const char* const kGuidBaleni = "{E0693AA6-CA2E-4BFF-AD61-5147BE04C03B}";
const char* const kGuidManJed = "{E38968BE-54DB-40D4-859B-B9BA9B0DBA83}";

const char* const kVychoziSklad =
    "select top 1 SkladZdroj from GTabPozadNaPreskladDoVyroby where Autor=suser_sname() order by DatPorizeni "
    "desc";
const char* const kPodminkaSkladu =
    "exists(select * from TabStrom_EXT se where se.ID=TabStrom.ID and _SkladVyroba=1 and "
    "isnull(_SkladMaterialuVyroba, N'')<>N'')";

// The current link of a relocation-and-securing row `pz`, and the securing of the links of the rows.
const std::string kVazba =
    "kv.IDPrikaz=pz.IDPrikaz and kv.nizsi=pz.nizsi and kv.IDOdchylkyDo is null and kv.Doklad=(select "
    "min(k2.Doklad) from TabPrKVazby k2 where k2.IDPrikaz=pz.IDPrikaz and k2.nizsi=pz.nizsi and "
    "k2.IDOdchylkyDo "
    "is null and k2.Prednastaveno=1)";
std::string Zajisteni(const std::string& radky) {
  return "insert into TabPrKVazby_EXT (ID) select distinct kv.ID from GTabPreskladneniAZajisteni pz join "
         "TabPrKVazby kv on " +
         kVazba + " where " + radky +
         " and not exists(select * from TabPrKVazby_EXT e where e.ID=kv.ID)\r"
         "update e set _Zajisteno=1 from TabPrKVazby_EXT e join TabPrKVazby kv on kv.ID=e.ID join "
         "GTabPreskladneniAZajisteni pz on " +
         kVazba + " where " + radky + "\r";
}
const char* const kNapocet =
    "declare @sklad nvarchar(30)\r"
    "select top 1 @sklad=Sklad from GTabPreskladneniAZajisteni where Autor=suser_sname() order by ID\r"
    "exec dbo.duv_napocetPozadPreskl @cisloSklad=@sklad\r";

const char* const kPocetMaterialu =
    "select count(distinct pz.nizsi), isnull(sum(pz.PozadMnozstvi), 0) from GTabPreskladneniAZajisteni pz "
    "join "
    "TabPrKVazby kv on kv.IDPrikaz=pz.IDPrikaz and kv.nizsi=pz.nizsi and kv.IDOdchylkyDo is null and "
    "kv.Doklad=(select max(k2.Doklad) from TabPrKVazby k2 where k2.IDPrikaz=pz.IDPrikaz and "
    "k2.nizsi=pz.nizsi "
    "and k2.IDOdchylkyDo is null) where pz.ID in (select ID from #Oznacene)";

class VyrobaTest : public TAkceTest {};

TEST_F(VyrobaTest, NewComputesTheChosenProductionWarehouseAndOpensTheLoginsRows) {
  db.answer(kVychoziSklad, {Radek({Text("020")})});
  db.answer("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_GTabPreskladneniAZajisteni'",
            {Radek({Cislo(3)})});
  host::Answers odpovedi;
  odpovedi.push("VyberZaznam", {{"value", "021"}});
  EXPECT_EQ(beh.Spust(Stav(100004, kViewPozadavky), kGuidNovy, std::move(odpovedi)), "");
  EXPECT_EQ(
      beh.Kroky(),
      (std::vector<std::string>{
          kVychoziSklad, std::string("VyberZaznam 4 Cislo \"020\" ") + kPodminkaSkladu + " Výběr skladu",
          "exec dbo.duv_napocetPozadPreskl @cisloSklad=N'021'",
          "SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_GTabPreskladneniAZajisteni'",
          "OtevriPrehled 100003 hvw_GTabPreskladneniAZajisteni.Autor=suser_sname()", "Obnov -1"}));
}

TEST_F(VyrobaTest, NewWithNothingChosenEnds) {
  EXPECT_EQ(beh.Spust(Stav(100004, kViewPozadavky), kGuidNovy), "");
  EXPECT_EQ(beh.Kroky(), (std::vector<std::string>{kVychoziSklad, std::string("VyberZaznam 4 Cislo null ") +
                                                                      kPodminkaSkladu + " Výběr skladu"}));
}

TEST_F(VyrobaTest, AChosenWarehouseCodeOfLettersAndAQuoteReachesSqlAsAUnicodeLiteral) {
  db.answer("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_GTabPreskladneniAZajisteni'",
            {Radek({Cislo(3)})});
  host::Answers odpovedi;
  odpovedi.push("VyberZaznam", {{"value", "VYR'A"}});
  EXPECT_EQ(beh.Spust(Stav(100004, kViewPozadavky), kGuidNovy, std::move(odpovedi)), "");
  ASSERT_GE(beh.Kroky().size(), 3u);
  EXPECT_EQ(beh.Kroky()[2], "exec dbo.duv_napocetPozadPreskl @cisloSklad=N'VYR''A'");
}

TEST_F(VyrobaTest, ClosingSetsTheMarkedRequestsQuantityToWhatWasRelocated) {
  EXPECT_EQ(beh.Spust(Stav(100004, kViewPozadavky, Cislo(4), {4, 6}), kGuidUzavreni), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{
                PripravaOznacenych("#Oznacene"), "OznaceneDoTabulky #Oznacene",
                "update GTabPozadNaPreskladDoVyroby set Mnozstvi=MnozstviPreskl where ID in (select ID from "
                "#Oznacene) ",
                "Obnov -1", "Informace Akce byla provedena."}));
  EXPECT_EQ(beh.Spust(Stav(100004, kViewPozadavky), kGuidUzavreni), "");
  EXPECT_TRUE(beh.Kroky().empty()) << "needs a current row";
}

TEST_F(VyrobaTest, GenerationMakesOneRequestPerComponentOfTheMarkedRowsInOneBatch) {
  EXPECT_EQ(beh.Spust(Stav(100003, kViewPreskladneni, Cislo(8), {8, 9}), kGuidGenerovat), "");
  const std::string oznacene = "pz.ID in (select ID from #Oznacene)";
  const std::string cekajici = oznacene + " and pz.Autor=suser_sname() and pz.ZbyvaKPreskladneni>0";
  const std::string davka =
      "if exists(select * from GTabPreskladneniAZajisteni pz where " + cekajici + ")\rbegin\r" +
      Zajisteni(oznacene) +
      "insert into GTabPozadNaPreskladDoVyroby (IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
      "MnozstviPreskl, AutorPreskl, DatumPreskl) select max(pz.IDPrikaz), min(kv.Doklad), pz.nizsi, "
      "max(se._SkladMaterialuVyroba), max(kv.Sklad), sum(pz.ZbyvaKPreskladneni), 0, null, null from "
      "GTabPreskladneniAZajisteni pz join TabPrKVazby kv on " +
      kVazba + " join TabStrom s on s.Cislo=kv.Sklad left join TabStrom_EXT se on se.ID=s.ID where " +
      cekajici + " group by pz.nizsi\r" + kNapocet + "end";
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{PripravaOznacenych("#Oznacene"), "OznaceneDoTabulky #Oznacene", davka,
                                      "Informace Generování bylo dokončeno.", "Obnov -1"}));
}

TEST_F(VyrobaTest, TheQuantityPromptStartsAtTheRequestedSumAndTheRequestTakesTheEnteredQuantity) {
  // The prompt starts at the requested sum.
  db.answer(kPocetMaterialu, {Radek({Cislo(1), Variant(12.0)})});
  std::vector<std::string> vyzvy;
  double pocatek = 0;
  obui::ScopedModalDriver ovladac([&](QDialog& d) {
    auto* f = dynamic_cast<TfrmDotazCisloForm*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    vyzvy.push_back(f->windowTitle().toStdString() + " / " + f->lbl1->text().remove('&').toStdString());
    pocatek = f->rxclcdthMnozstvi->value();
    f->rxclcdthMnozstvi->setValue(7);
    f->bOK->click();
    return f->result();
  });
  EXPECT_EQ(beh.Spust(Stav(100003, kViewPreskladneni, Cislo(8), {8, 9}), kGuidMnozstvi), "");
  EXPECT_EQ(vyzvy, std::vector<std::string>{"Zadejte množství / Množství"});
  EXPECT_EQ(pocatek, 12.0);
  const std::string radek = "pz.ID=@id";
  const std::string davka =
      "declare @id int = 8, @mnozstvi numeric(19, 6) = 7.000000\r"
      "if @mnozstvi>0 and exists(select * from GTabPreskladneniAZajisteni where ID=@id and "
      "Autor=suser_sname())\rbegin\r" +
      Zajisteni(radek) +
      "insert into GTabPozadNaPreskladDoVyroby (IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
      "MnozstviPreskl, AutorPreskl, DatumPreskl) select top 1 pz.IDPrikaz, kv.Doklad, pz.nizsi, "
      "se._SkladMaterialuVyroba, kv.Sklad, @mnozstvi, 0, null, null from GTabPreskladneniAZajisteni pz join "
      "TabPrKVazby kv on " +
      kVazba +
      " join TabStrom s on s.Cislo=kv.Sklad left join TabStrom_EXT se on se.ID=s.ID where pz.ID=@id and "
      "pz.Autor=suser_sname() order by kv.ID\r" +
      kNapocet + "end";
  EXPECT_EQ(beh.Kroky(), (std::vector<std::string>{PripravaOznacenych("#Oznacene"),
                                                   "OznaceneDoTabulky #Oznacene", kPocetMaterialu, davka,
                                                   "Informace Generování bylo dokončeno.", "Obnov -1"}));
}

TEST_F(VyrobaTest, TheQuantityActionRefusesTwoComponentsAndStopsOnCancel) {
  host::ScriptedRule dva;
  dva.exact = kPocetMaterialu;
  dva.results = {Radek({Cislo(2), Variant(30.0)})};
  dva.times = 1;
  db.add(std::move(dva));
  int vyzev = 0;
  obui::ScopedModalDriver ovladac([&](QDialog&) {
    ++vyzev;
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(beh.Spust(Stav(100003, kViewPreskladneni, Cislo(8), {8, 9}), kGuidMnozstvi), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{PripravaOznacenych("#Oznacene"), "OznaceneDoTabulky #Oznacene",
                                      kPocetMaterialu, "Informace Je výbráno více jak 1 materiál."}));
  EXPECT_EQ(vyzev, 0);

  db.answer(kPocetMaterialu, {Radek({Cislo(1), Variant(4.0)})});
  EXPECT_EQ(beh.Spust(Stav(100003, kViewPreskladneni, Cislo(8), {8}), kGuidMnozstvi), "");
  EXPECT_EQ(vyzev, 1);
  EXPECT_EQ(beh.Kroky(), (std::vector<std::string>{PripravaOznacenych("#Oznacene"),
                                                   "OznaceneDoTabulky #Oznacene", kPocetMaterialu}));
}

const char* const kPrehledObalu =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_EDI_obaly'), 0)";
const char* const kPrehledManJed =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'), 0)";

TEST_F(VyrobaTest, APackagingChosenForTheOrderIsWrittenIntoItsExtension) {
  db.answer(kPrehledObalu, {Radek({Cislo(100300)})});
  host::Answers odpovedi;
  odpovedi.push("VyberZaznam", {{"value", 55}});
  EXPECT_EQ(beh.Spust(Stav(11011, "", Cislo(77)), kGuidBaleni, std::move(odpovedi)), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{
                kPrehledObalu,
                "VyberZaznam 100300 ID null IDNadrazene is null and KodBaleni is not null Balící štítky",
                "declare @id int = 77 \rif not exists(select * from TabPrikaz_EXT where ID=@id) insert into "
                "TabPrikaz_EXT (ID) values (@id) \rupdate TabPrikaz_EXT set _IDBaleni=55 where ID=@id "}));
  // Nothing chosen: nothing written.
  EXPECT_EQ(beh.Spust(Stav(11011, "", Cislo(77)), kGuidBaleni), "");
  EXPECT_EQ(beh.Kroky().size(), 2u);
  // A chosen ID that is no whole number is refused before any SQL.
  host::Answers spatna;
  spatna.push("VyberZaznam", {{"value", "55; drop table TabPrikaz_EXT"}});
  EXPECT_NE(beh.Spust(Stav(11011, "", Cislo(77)), kGuidBaleni, std::move(spatna)), "");
  EXPECT_EQ(beh.Kroky().size(), 2u);
}

TEST_F(VyrobaTest, TheOrdersHandlingUnitsOpenInTheModulesBrowse) {
  db.answer(kPrehledManJed, {Radek({Cislo(100200)})});
  EXPECT_EQ(beh.Spust(Stav(11011, "", Cislo(77)), kGuidManJed), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{kPrehledManJed,
                                      "OtevriPrehled 100200 hvw_Vorkan_ManJed.ID in (select ID from "
                                      "GTabVazbaManJedDoklad where IDPrikaz=77)"}));
}

TEST_F(VyrobaTest, WithoutTheModulesBrowsesTheOrderActionsFailWithTheMessage) {
  db.answer(kPrehledManJed, {Radek({Cislo(0)})});
  db.answer(kPrehledObalu, {Radek({Cislo(0)})});
  const std::string hlaska =
      "Vyskytla se neočekávaná chyba. Pravděpodobně nemáte nainstalovaný plugin \"Lomarit\".";
  EXPECT_EQ(beh.Spust(Stav(11011, "", Cislo(77)), kGuidManJed), hlaska);
  EXPECT_EQ(beh.Spust(Stav(11011, "", Cislo(77)), kGuidBaleni), hlaska);
  EXPECT_EQ(beh.Kroky(), std::vector<std::string>{kPrehledObalu});
}

}  // namespace
}  // namespace vyroba_test

// The receipt-item actions through the entry on host browse 45: the dispatch and the registration text of
// the set, the new batch with its unique name and results, palletization's read-only mode and warning, the
// completion of batches and the removal of handling units.
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include "PrijemTestPomocne.h"
#include "plgKatalog.h"
#include "plgTridy.h"
#include "prijem/TdmPlgVorkan_PolozkyPrijemky.h"
#include "prijem/TfrmPaletizace.h"

using namespace prijem_test;

namespace {

const char* const kRealizovana =
    "select case when exists(select * from TabPohybyZbozi where ID=501 and SkutecneDatReal is not null) then "
    "1 "
    "else 0 end";
const char* const kMJ = "select MJ from TabPohybyZbozi where ID=501";
const char* const kZbyva =
    "select pz.Mnozstvi-isnull((select sum(cp.Mnozstvi) from TabVyrCP cp where cp.IDPolozkaDokladu=pz.ID),0) "
    "from TabPohybyZbozi pz where pz.ID=501 and pz.DruhPohybuZbo=0";
const char* const kSarze =
    "select vcs.Nazev1, case when vcs.Nazev1=N'Š-7' then 1 else 0 end\r"
    "from TabVyrCS vcs inner join TabStavSkladu ss on ss.ID=vcs.IDStavSkladu\r"
    "where ss.IDKmenZbozi=(select s.IDKmenZbozi from TabPohybyZbozi pz inner join TabStavSkladu s on "
    "s.ID=pz.IDZboSklad where pz.ID=501)\r"
    "and vcs.Nazev1 like N'Š-7%'";

// The batch of a new batch named `nazev` from the supplier's batch "D'1", 10 in 4 boxes.
std::string NovaSarze(const std::string& nazev) {
  return "DECLARE @Nazev NVARCHAR(255), @SarzeDodavatele NVARCHAR(100), @IDPolozka INT, @Mnozstvi "
         "NUMERIC(19,6), "
         "@PocetBaleni INT\r"
         "SET @Nazev=N'" +
         nazev +
         "'\rSET @SarzeDodavatele=N'D''1'\rSET @IDPolozka=501\rSET @Mnozstvi=10.000000\rSET @PocetBaleni=4\r"
         "DECLARE @IDDoklad INT, @IDSklad NVARCHAR(30), @IDUmisteni INT, @Kategorie1 NVARCHAR(2), "
         "@Kategorie2 "
         "NVARCHAR(2), @IDStavSkladu INT, @IDKmenZbozi INT, @IDVyrCS INT, @DatVstup DATETIME, "
         "@MnozstviBaleni "
         "NUMERIC(19,6), @Baleni INT, @IDManJed INT, @IDManJedPol INT\r"
         "SELECT @IDDoklad=pz.IDDoklad, @IDSklad=dz.IDSklad FROM TabPohybyZbozi pz INNER JOIN "
         "TabDokladyZbozi dz ON "
         "dz.ID=pz.IDDoklad WHERE pz.ID=@IDPolozka\r"
         "SELECT @IDUmisteni=se._prijmovaZonaMaterialu FROM TabStrom s INNER JOIN TabStrom_EXT se ON "
         "se.ID=s.ID "
         "WHERE s.Cislo=@IDSklad\r"
         "IF @IDUmisteni IS NULL\rBEGIN\rSELECT 3\rRETURN\rEND\r"
         "SELECT @Kategorie1=Kategorie1Rad, @Kategorie2=Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE "
         "ID=0\r"
         "IF @Kategorie1 IS NULL OR @Kategorie2 IS NULL\rBEGIN\rSELECT 2\rRETURN\rEND\r"
         "SELECT @IDStavSkladu=pz.IDZboSklad, @IDKmenZbozi=ss.IDKmenZbozi FROM TabPohybyZbozi pz INNER JOIN "
         "TabStavSkladu ss ON ss.ID=pz.IDZboSklad WHERE pz.ID=@IDPolozka AND pz.DruhPohybuZbo=0\r"
         "SET @DatVstup=GETDATE()\r"
         "INSERT TabVyrCS(IDStavSkladu, Nazev1, DatVstup, Nazev2) VALUES(@IDStavSkladu, @Nazev, @DatVstup, "
         "@SarzeDodavatele)\r"
         "IF @@ERROR<>0\rBEGIN\rSELECT 1\rRETURN\rEND\r"
         "SET @IDVyrCS=SCOPE_IDENTITY()\r"
         "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi, DatVstup) VALUES(@IDPolozka, "
         "@IDVyrCS, "
         "@SarzeDodavatele, @Mnozstvi, @DatVstup)\r"
         "SET @MnozstviBaleni=@Mnozstvi/@PocetBaleni\r"
         "SET @Baleni=0\r"
         "WHILE @Baleni<@PocetBaleni\rBEGIN\r"
         "IF @Baleni=@PocetBaleni-1 SET @MnozstviBaleni=@Mnozstvi-@MnozstviBaleni*(@PocetBaleni-1)\r"
         "EXEC @IDManJed=dbo.DUV_Vorkan_ManJed_GetNewManJed @Kategorie=@Kategorie1, @IDNadrizeneManJed=NULL\r"
         "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil) VALUES(@IDManJed, 3, "
         "@IDSklad, "
         "@IDUmisteni)\r"
         "EXEC @IDManJedPol=dbo.DUV_Vorkan_ManJed_GetManJedPol @IDManJed=@IDManJed, "
         "@IDKmenZbozi=@IDKmenZbozi, "
         "@VyrCislo=@Nazev, @Mnozstvi=@MnozstviBaleni, @KontrolaDuplicity=1, @PromazatNeaktivniPolozky=0, "
         "@GenerovatPohyb=1\r"
         "IF @@ERROR<>0 OR ISNULL(@IDManJedPol,0)=0 RETURN\r"
         "SET @Baleni=@Baleni+1\r"
         "END\r"
         "SELECT 0";
}

const char* const kPripravaOznacenych =
    "IF OBJECT_ID('tempdb..#tabtempuziv') IS NULL\r"
    "CREATE TABLE #tabtempuziv(tabulka varchar(255) not null, scope_identity int, datum datetime)\r"
    "IF OBJECT_ID('tempdb..#Oznacene') IS NOT NULL\rDROP TABLE #Oznacene";

// The removal of the handling units of one item.
std::string SmazatManJed(int id) {
  return "DECLARE @IDPolozka INT, @IDDoklad INT, @IDManJed INT, @IDVyrCS INT\r"
         "SET @IDPolozka=" +
         std::to_string(id) +
         "\r"
         "SELECT @IDDoklad=IDDoklad FROM TabPohybyZbozi WHERE ID=@IDPolozka\r"
         "DECLARE @Krabice TABLE(ID INT NOT NULL)\r"
         "INSERT @Krabice(ID) SELECT DISTINCT mj.ID FROM hvw_Vorkan_ManJed mj\r"
         "INNER JOIN hvw_Vorkan_ManJedPol mjp ON mjp.IDManJed=mj.ID\r"
         "INNER JOIN TabPohybyZbozi pz ON pz.ID=@IDPolozka\r"
         "INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad\r"
         "INNER JOIN TabVyrCP cp ON cp.IDPolozkaDokladu=pz.ID\r"
         "INNER JOIN TabVyrCS vcs ON vcs.ID=cp.IDVyrCis\r"
         "WHERE mj.Kategorie=(select Kategorie1Rad from GTabKonfiguraceUniKaprolint where ID=0) AND "
         "mjp.IDKmenZbozi=ss.IDKmenZbozi AND mjp.VyrCislo=vcs.Nazev1\r"
         "AND NOT EXISTS(SELECT * FROM GTabVazbaManJedDoklad v WHERE v.ID=mj.ID AND (v.IDDoklad IS NULL OR "
         "v.IDDoklad<>@IDDoklad))\r"
         "SELECT @IDManJed=MIN(ID) FROM @Krabice\r"
         "WHILE @IDManJed IS NOT NULL\rBEGIN\r"
         "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) SELECT ID, "
         "3, "
         "Sklad, IDUmisteni, NULL FROM hvw_Vorkan_ManJed WHERE ID=@IDManJed AND IDNadrizeneManJed IS NOT "
         "NULL\r"
         "EXEC dbo.DUV_Vorkan_ManJed_SmazaniManJed @IDManJed=@IDManJed, @KontrolovatAktivniPol=0\r"
         "SELECT @IDManJed=MIN(ID) FROM @Krabice WHERE ID>@IDManJed\r"
         "END\r"
         "SELECT @IDManJed=MIN(ID) FROM GTabVazbaManJedDoklad WHERE IDDoklad=@IDDoklad\r"
         "WHILE @IDManJed IS NOT NULL\rBEGIN\r"
         "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) SELECT ID, "
         "3, "
         "Sklad, IDUmisteni, NULL FROM hvw_Vorkan_ManJed WHERE ID=@IDManJed AND IDNadrizeneManJed IS NOT "
         "NULL\r"
         "EXEC dbo.DUV_Vorkan_ManJed_SmazaniManJed @IDManJed=@IDManJed, @KontrolovatAktivniPol=0\r"
         "SELECT @IDManJed=MIN(ID) FROM GTabVazbaManJedDoklad WHERE IDDoklad=@IDDoklad AND ID>@IDManJed\r"
         "END\r"
         "DELETE v FROM GTabVazbaManJedDoklad v WHERE (v.ID IN (SELECT ID FROM @Krabice) OR "
         "v.IDDoklad=@IDDoklad) AND NOT EXISTS(SELECT * FROM hvw_Vorkan_ManJed mj WHERE mj.ID=v.ID)\r"
         "SELECT @IDVyrCS=MIN(IDVyrCis) FROM TabVyrCP WHERE IDPolozkaDokladu=@IDPolozka\r"
         "WHILE @IDVyrCS IS NOT NULL\rBEGIN\r"
         "DELETE TabVyrCP WHERE IDPolozkaDokladu=@IDPolozka AND IDVyrCis=@IDVyrCS\r"
         "IF NOT EXISTS(SELECT * FROM TabVyrCP WHERE IDVyrCis=@IDVyrCS) AND NOT EXISTS(SELECT * FROM "
         "TabInvItem WHERE IDVyrCS=@IDVyrCS)\r"
         "DELETE TabVyrCS WHERE ID=@IDVyrCS\r"
         "SELECT @IDVyrCS=MIN(IDVyrCis) FROM TabVyrCP WHERE IDPolozkaDokladu=@IDPolozka AND "
         "IDVyrCis>@IDVyrCS\r"
         "END";
}

const char* const kKeSmazani =
    "select o.ID from #Oznacene o inner join TabPohybyZbozi pz on pz.ID=o.ID inner join TabDokladyZbozi dz "
    "on "
    "dz.ID=pz.IDDoklad where dz.DruhPohybuZbo=0 and dz.Realizovano=0 order by o.ID";

// The registration of one action as the registration text writes it.
std::string Registrace(const std::string& text, const std::string& guid, const std::string& popis,
                       const std::string& up, const std::string& hotKey, const std::string& podmenu, int p) {
  return text + "\rSET @GUID = CAST(CAST(N'" + guid +
         "' AS uniqueidentifier) AS BINARY(16))\rIF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\r"
         "UPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\rPopis=N'" +
         popis + "',\rUP=N'" + up + ".GO',\rParamOb=0,\rHotKey=ISNULL(" + hotKey +
         ",HotKey),\rSkupina=N'Univerzální plugin pro Kaproli',\rNazevPodmenu=N'" + podmenu +
         "',\rPoradiVPodmenu=" + std::to_string(p) +
         ",\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=N'',\rVerejnaAkce=1\rWHERE GUID = @GUID\rELSE\r"
         "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\rSkupina,NazevPodmenu,PoradiVPodmenu,"
         "DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@Cislo,@GUID,N'" +
         popis + "',N'" + up + ".GO',0,ISNULL(" + hotKey + ",0),N'Univerzální plugin pro Kaproli',N'" +
         podmenu + "'," + std::to_string(p) +
         ",@DatPorizeni,@Autor,N'',1,N'')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK";
}

}  // namespace

TEST_F(PrijemTest, TheReceiptItemBrowseGetsTheSetWhoseRegistrationTextHoldsItsFourActions) {
  ZapojPlugin();
  const TplgKatalog& k = Katalog();
  const TplgExtAkceDef* def = nullptr;
  for (int i = 1; const TplgExtAkceDef* d = k.DefiniceExtAkce(i); ++i)
    if (d->BrowseID == 45) def = d;
  ASSERT_NE(def, nullptr);
  host_test::TSpojeni spojeni(db);
  auto akce = RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(
      def->DMAkceClass, CreateTab(spojeni.H(), k, *def));
  ASSERT_NE(dynamic_cast<TdmPlgVorkan_PolozkyPrijemky*>(akce.get()), nullptr) << def->DMAkceClass;
  std::string text = Registrace("", "{33C1D549-ED23-4258-8BCC-87CCDB5E2C21}", "Nová šarže", "ActionNovaSarze",
                                "16506", "Příjem materiálů", 1);
  text = Registrace(text, "{163E07D0-AEAC-4590-9653-941F688ADF91}", "Paletizace", "ActionPaletizace", "16507",
                    "Příjem materiálů", 2);
  text = Registrace(text, "{556E586F-27B0-45D2-B207-9D5E261BE847}", "Doplň výrobní čísla",
                    "ActionDoplnVyrCis", "NULL", "", 3);
  text = Registrace(text, "{543EF0D1-0C42-44D6-A2A7-6354F5FBB259}", "Smazat manipulační jednotky",
                    "ActionSmazatManJed", "NULL", "", 4);
  EXPECT_EQ(akce->SpustAkci("{224BFCE4-62A1-4990-B723-FCF5BD14F45D}"), text);
}

TEST_F(PrijemTest, EveryActionDoesNothingWithoutACurrentRow) {
  radek = com::Variant::null();
  for (const char* guid : {kNovaSarze, kPaletizace, kDoplnVyrCis, kSmazatManJed}) {
    EXPECT_EQ(spust(guid), "") << guid;
    EXPECT_EQ(zaznam, std::vector<std::string>{}) << guid;
    EXPECT_EQ(pocetDialogu, 0) << guid;
  }
}

TEST_F(PrijemTest, ANewBatchOnARealizedItemDoesNothing) {
  db.answer(kRealizovana, {Radky({""}, {{I(1)}})});
  EXPECT_EQ(spust(kNovaSarze), "");
  EXPECT_EQ(zaznam, std::vector<std::string>{kRealizovana});
  EXPECT_EQ(pocetDialogu, 0);
}

TEST_F(PrijemTest, ANewBatchGetsAUniqueNameForItsGoodsAndIsPackedIntoBoxesInOneBatch) {
  QLocale::setDefault(QLocale::c());
  struct Pripad {
    const char* nazev;
    std::vector<std::vector<com::Variant>> sarze;
    std::string jmeno;
  } pripady[] = {
      {"a_name_no_goods_uses", {}, "Š-7"},
      // The batch of the same goods in another warehouse: the look-up has no warehouse condition.
      {"used_by_the_same_goods_in_another_warehouse", {{T("Š-7"), I(1)}}, "Š-7/1"},
      {"suffixes_one_to_ten", {}, "Š-7/11"},
  };
  for (int i = 1; i <= 10; ++i) pripady[2].sarze.push_back({T(("Š-7/" + std::to_string(i)).c_str()), I(0)});
  pripady[2].sarze.push_back({T("Š-7"), I(1)});
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    db = host::ScriptedDatabase();
    SetUp();
    db.answer(kRealizovana, {Radky({""}, {{I(0)}})});
    db.answer(kMJ, {Radky({"MJ"}, {{T("kg")}})});
    db.answer(kZbyva, {Radky({""}, {{com::Variant(12.5)}})});
    db.answer(kSarze, {Radky({"Nazev1", ""}, p.sarze)});
    db.answer(NovaSarze(p.jmeno), {Radky({""}, {{I(0)}})});
    answers = host::Answers();
    answers.pushDialog("TfrmNovaSarze", host::DialogAnswer{{{"eCisloSarze", " Š-7 "},
                                                            {"eSarzeDodavatele", "D'1"},
                                                            {"ePocetVBaleni", "4"},
                                                            {"eMnozstvi", "2.5"}},
                                                           "OK"});
    EXPECT_EQ(spust(kNovaSarze), "");
    EXPECT_EQ(pocetDialogu, 1);
    EXPECT_EQ(zaznam,
              (std::vector<std::string>{kRealizovana, kMJ, kZbyva, kSarze, NovaSarze(p.jmeno), "Obnov: 0"}));
  }
}

TEST_F(PrijemTest, TheResultsOfTheNewBatchBecomeTheirMessages) {
  QLocale::setDefault(QLocale::c());
  struct Pripad {
    const char* nazev;
    std::vector<host::ResultSet> vysledek;
    std::vector<std::string> hlaska;
  } pripady[] = {
      {"success", {Radky({""}, {{I(0)}})}, {}},
      {"batch_not_created", {Radky({""}, {{I(1)}})}, {"Informace: Při generování se vyskytla chyba."}},
      {"no_categories",
       {Radky({""}, {{I(2)}})},
       {"Informace: V konfiguraci pluginu nejsou nastaveny kategorie."}},
      {"no_receiving_zone",
       {Radky({""}, {{I(3)}})},
       {"Informace: V nastavení skladu není nastavena příjmová zóna."}},
      // A box that could not be filled ends the batch without an answer: reported, not taken for success.
      {"a_box_failed", {}, {"Informace: Při generování se vyskytla chyba."}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    db = host::ScriptedDatabase();
    SetUp();
    db.answer(NovaSarze("Š-7"), p.vysledek);
    answers = host::Answers();
    answers.pushDialog("TfrmNovaSarze", host::DialogAnswer{{{"eCisloSarze", "Š-7"},
                                                            {"eSarzeDodavatele", "D'1"},
                                                            {"ePocetVBaleni", "4"},
                                                            {"eMnozstvi", "2.5"}},
                                                           "OK"});
    EXPECT_EQ(spust(kNovaSarze), "");
    ASSERT_GE(zaznam.size(), 2u);
    EXPECT_EQ(zaznam[zaznam.size() - p.hlaska.size() - 2], NovaSarze("Š-7"));
    EXPECT_EQ(std::vector<std::string>(zaznam.end() - p.hlaska.size(), zaznam.end()), p.hlaska);
  }
}

TEST_F(PrijemTest, ACancelledNewBatchWritesNothing) {
  answers.pushDialog("TfrmNovaSarze", "Storno");
  EXPECT_EQ(spust(kNovaSarze), "");
  EXPECT_EQ(zaznam, (std::vector<std::string>{kRealizovana, kMJ, kZbyva}));
}

TEST_F(PrijemTest, ARealizedItemOpensPalletizationReadOnlyWithoutTheWarning) {
  db.answer(kRealizovana, {Radky({""}, {{I(1)}})});
  db.answer("select IDDoklad from TabPohybyZbozi where ID=501", {Radky({"IDDoklad"}, {{I(77)}})});
  db.answer(
      "select mj.ID, mj.SSCC from GTabVazbaManJedDoklad v inner join hvw_Vorkan_ManJed mj on mj.ID=v.ID "
      "where "
      "v.IDDoklad=77 order by mj.ID",
      {Radky({"ID", "SSCC"}, {{I(900), T("385000000000000900")}})});
  bool videno = false;
  ridic = [&](QDialog& d) {
    auto& f = dynamic_cast<TfrmPaletizace&>(d);
    videno = true;
    EXPECT_TRUE(f.Model().JenCteni());
    EXPECT_FALSE(f.lbPalety->isEnabled());
    EXPECT_FALSE(f.lbObsah->isEnabled());
    for (QPushButton* b : {f.bNovy, f.bZrusit, f.bPridat, f.bOdebrat}) EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(f.bTisk->isEnabled());
    EXPECT_TRUE(f.bOK->isEnabled());
    EXPECT_TRUE(f.lHlaska->isHidden());
    EXPECT_EQ(f.lbPalety->count(), 2);
    // A command that reaches the model anyway changes nothing.
    const_cast<prijem::TPaletizace&>(f.Model()).Novy();
    return int(QDialog::Accepted);
  };
  EXPECT_EQ(spust(kPaletizace), "");
  EXPECT_TRUE(videno);
  EXPECT_EQ(zaznam,
            (std::vector<std::string>{
                kRealizovana,
                "select IDDoklad from TabPohybyZbozi where ID=501",
                "select mj.ID, mj.SSCC from GTabVazbaManJedDoklad v inner join hvw_Vorkan_ManJed mj on "
                "mj.ID=v.ID where v.IDDoklad=77 order by mj.ID",
                "Obnov: 0",
            }));
}

TEST_F(PrijemTest, PalletizationShowsTheWarningWhenAnItemOfTheReceiptHasLessInBoxes) {
  const std::string mene =
      "select case when exists(select * from TabPohybyZbozi pz\rwhere pz.IDDoklad=(select p.IDDoklad from "
      "TabPohybyZbozi p where p.ID=501)\rand isnull((select sum(mjp.Mnozstvi) from hvw_Vorkan_ManJedPol mjp "
      "where "
      "mjp.VyrCislo in (select vcs.Nazev1 from TabVyrCP cp inner join TabVyrCS vcs on vcs.ID=cp.IDVyrCis "
      "where "
      "cp.IDPolozkaDokladu=pz.ID)),0)<pz.Mnozstvi) then 1 else 0 end";
  for (int odpoved : {1, 0}) {
    SCOPED_TRACE(odpoved);
    db = host::ScriptedDatabase();
    SetUp();
    db.answer(kRealizovana, {Radky({""}, {{I(0)}})});
    db.answer(mene, {Radky({""}, {{I(odpoved)}})});
    bool hlaska = false, cteni = true;
    ridic = [&](QDialog& d) {
      auto& f = dynamic_cast<TfrmPaletizace&>(d);
      hlaska = !f.lHlaska->isHidden();
      cteni = f.Model().JenCteni();
      EXPECT_EQ(f.lHlaska->text().toStdString(), "V baleních je menší množství než na položkách.");
      EXPECT_TRUE(f.lHlaska->font().bold());
      EXPECT_TRUE(f.bNovy->isEnabled());
      return int(QDialog::Rejected);
    };
    EXPECT_EQ(spust(kPaletizace), "");
    EXPECT_EQ(hlaska, odpoved == 1);
    EXPECT_FALSE(cteni);
    ASSERT_GE(zaznam.size(), 3u);
    EXPECT_EQ(zaznam[1], mene);
    EXPECT_EQ(zaznam.back(), "Obnov: 0");
  }
}

TEST_F(PrijemTest, CompletingSerialNumbersRunsTheProcedureForEachMarkedItemOfAReceiptOrIssueKind) {
  oznacene = {501, 502, 503};
  const char* const kDoplneni =
      "select o.ID, pz.DruhPohybuZbo from #Oznacene o inner join TabPohybyZbozi pz on pz.ID=o.ID where "
      "pz.DruhPohybuZbo in (0,2,4) order by o.ID";
  db.answer(kDoplneni, {Radky({"ID", "DruhPohybuZbo"}, {{I(501), I(0)}, {I(503), I(4)}, {I(504), I(2)}})});
  EXPECT_EQ(spust(kDoplnVyrCis), "");
  EXPECT_EQ(zaznam, (std::vector<std::string>{
                        kPripravaOznacenych,
                        "OznaceneDoTabulky: #Oznacene",
                        kDoplneni,
                        "exec dbo.duv_doplnVyrCisNadPol @idPolozka=501, @prijem=1",
                        "exec dbo.duv_doplnVyrCisNadPol @idPolozka=503, @prijem=0",
                        "exec dbo.duv_doplnVyrCisNadPol @idPolozka=504, @prijem=0",
                        "Obnov: 0",
                        "Informace: Akce byla dokončena.",
                    }));
}

TEST_F(PrijemTest, WithoutMarkedRowsTheCurrentItemIsTheOneWorkedOn) {
  EXPECT_EQ(spust(kDoplnVyrCis), "");
  ASSERT_GE(zaznam.size(), 3u);
  EXPECT_EQ(zaznam[0], kPripravaOznacenych);
  EXPECT_EQ(zaznam[1],
            "IF OBJECT_ID('tempdb..#Oznacene')IS NULL CREATE TABLE #Oznacene (ID INT NOT NULL) ELSE "
            "TRUNCATE TABLE #Oznacene");
  EXPECT_EQ(zaznam[2], "INSERT #Oznacene(ID) VALUES(501)\r");
}

TEST_F(PrijemTest, DeletingHandlingUnitsRunsOneBatchPerUnrealizedReceiptItem) {
  oznacene = {501, 502};
  db.answer(kKeSmazani, {Radky({"ID"}, {{I(501)}, {I(502)}})});
  EXPECT_EQ(spust(kSmazatManJed), "");
  EXPECT_EQ(zaznam, (std::vector<std::string>{kPripravaOznacenych, "OznaceneDoTabulky: #Oznacene", kKeSmazani,
                                              SmazatManJed(501), SmazatManJed(502), "Obnov: 0",
                                              "Informace: Akce byla provedena."}));
}

TEST_F(PrijemTest, DeletingHandlingUnitsOfARealizedReceiptChangesNothingButRefreshesAndReports) {
  oznacene = {501};
  db.answer(kKeSmazani, {Radky({"ID"}, {})});
  EXPECT_EQ(spust(kSmazatManJed), "");
  EXPECT_EQ(zaznam, (std::vector<std::string>{kPripravaOznacenych, "OznaceneDoTabulky: #Oznacene", kKeSmazani,
                                              "Obnov: 0", "Informace: Akce byla provedena."}));
}

TEST_F(PrijemTest, AFailureWhileDeletingEndsTheActionAndWhatRanBeforeItStays) {
  // The batches carry no transaction: the first item's units are gone when the second item's batch fails,
  // and nothing is sent to undo them.
  oznacene = {501, 502, 503};
  db.answer(kKeSmazani, {Radky({"ID"}, {{I(501)}, {I(502)}, {I(503)}})});
  db.fail("DECLARE @IDPolozka INT, @IDDoklad INT, @IDManJed INT, @IDVyrCS INT\rSET @IDPolozka=502\r.*",
          host::SqlError(547, 16, "The DELETE statement conflicted with the REFERENCE constraint."));
  EXPECT_EQ(spust(kSmazatManJed), "The DELETE statement conflicted with the REFERENCE constraint.");
  EXPECT_EQ(zaznam, (std::vector<std::string>{kPripravaOznacenych, "OznaceneDoTabulky: #Oznacene", kKeSmazani,
                                              SmazatManJed(501), SmazatManJed(502)}));
  for (const std::string& s : zaznam) {
    EXPECT_EQ(s.find("TRANSACTION"), std::string::npos);
    EXPECT_EQ(s.find("ROLLBACK"), std::string::npos);
  }
}

TEST_F(PrijemTest, TheAnswersOfTheHeadlessHostPressAPalletizationButton) {
  const char* const kDoklad = "select IDDoklad from TabPohybyZbozi where ID=501";
  const char* const kPalety =
      "select mj.ID, mj.SSCC from GTabVazbaManJedDoklad v inner join hvw_Vorkan_ManJed mj on mj.ID=v.ID "
      "where "
      "v.IDDoklad=77 order by mj.ID";
  db.answer(kDoklad, {Radky({"IDDoklad"}, {{I(77)}})});
  answers.pushDialog("TfrmPaletizace", "Nový");
  EXPECT_EQ(spust(kPaletizace), "");
  EXPECT_EQ(pocetDialogu, 1);
  ASSERT_EQ(zaznam.size(), 6u);
  EXPECT_EQ(zaznam[2], kDoklad);
  EXPECT_EQ(zaznam[3], kPalety);
  EXPECT_EQ(zaznam[4].rfind("DECLARE @IDPolozka INT, @IDDoklad INT, @IDSklad NVARCHAR(30), @IDUmisteni INT, "
                            "@Kategorie2 NVARCHAR(2), @IDManJed INT\rSET @IDPolozka=501\r",
                            0),
            0u);
  EXPECT_EQ(zaznam[5], "Obnov: 0");
}

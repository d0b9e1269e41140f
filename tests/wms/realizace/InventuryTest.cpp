// The inventories' and the inventory items' actions through the entry on the host browses 453 and 454.
#include <gtest/gtest.h>

#include "wms/VyrobaARealizaceTestPomocne.h"

namespace vyroba_test {
namespace {

const char* const kGuidVyrCis = "{4F507A58-1913-48E0-A912-64080B98148B}";
const char* const kGuidKorekce = "{3C5A50F6-B314-4B40-863D-CF644A34CB01}";
const char* const kGuidMnozstvi = "{D131A151-A516-4B82-A73F-7E4C2BF13B20}";
const char* const kGuidVirtualni = "{1E26D557-A946-40FC-86A9-FAB617570F5A}";

const char* const kVyrobniSklad =
    "select case when exists(select * from TabStrom s left join TabStrom_EXT se on se.ID=s.Id where "
    "se._SkladVyroba=1 and s.Cislo=N'020') then 1 else 0 end";
const char* const kAktivniNaKorekci =
    "select case when exists(select * from Vorkan_ManJedPol p join TabStrom s on s.Cislo=p.Sklad join "
    "TabStrom_EXT se on se.ID=s.ID where p.Aktivni=1 and p.Sklad=N'020' and "
    "p.IDUmisteni=se._IDUmisteniKorekce) "
    "then 1 else 0 end";

host::HostState Inventura(Variant radek, std::vector<std::int64_t> oznacene = {}) {
  host::HostState s = Stav(453, "", std::move(radek), std::move(oznacene));
  s.warehouse = "020";
  return s;
}

class InventuryTest : public TAkceTest {};

TEST_F(InventuryTest, InventoryQuantitiesOnAProductionWarehouseChangeNothing) {
  db.answer(kVyrobniSklad, {Radek({Cislo(1)})});
  EXPECT_EQ(beh.Spust(Inventura(Cislo(31)), kGuidMnozstvi), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{kVyrobniSklad, "Informace Nelze spustit nad výrobním skladem."}));
}

TEST_F(InventuryTest, InventoryQuantitiesRefuseActiveUnitsOnTheCorrectionLocation) {
  db.answer(kVyrobniSklad, {Radek({Cislo(0)})});
  db.answer(kAktivniNaKorekci, {Radek({Cislo(1)})});
  EXPECT_EQ(beh.Spust(Inventura(Cislo(31)), kGuidMnozstvi), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{kVyrobniSklad, kAktivniNaKorekci,
                                      "Informace Na korekčním umístění jsou aktivní man. jednotky"}));
}

TEST_F(InventuryTest, InventoryQuantitiesComeFromTheActiveUnitsInOneTransaction) {
  db.answer(kVyrobniSklad, {Radek({Cislo(0)})});
  db.answer(kAktivniNaKorekci, {Radek({Cislo(0)})});
  EXPECT_EQ(beh.Spust(Inventura(Cislo(31)), kGuidMnozstvi), "");
  const std::string davka =
      "declare @idInv int = 31, @sklad nvarchar(30) = N'020'\r"
      "declare @mnozstvi table (IDKmenZbozi int not null, IDVyrCS int null, Mnozstvi numeric(19, 6) not "
      "null)\r"
      "begin tran\r"
      // Batch numbers that exist for the goods elsewhere, created on the goods' stock record here.
      "insert into TabVyrCS (IDStavSkladu, Nazev1) select distinct ss.ID, p.VyrCislo from Vorkan_ManJedPol p "
      "join TabStavSkladu ss on ss.IDKmenZbozi=p.IDKmenZbozi and ss.IDSklad=@sklad where p.Aktivni=1 and "
      "p.Sklad=@sklad and isnull(p.VyrCislo, N'')<>N'' and exists(select * from TabInvItem ii where "
      "ii.IDDoklad=@idInv and ii.IDKmenZbozi=p.IDKmenZbozi) and exists(select * from TabVyrCS v join "
      "TabStavSkladu s2 on s2.ID=v.IDStavSkladu where s2.IDKmenZbozi=p.IDKmenZbozi and s2.IDSklad<>@sklad "
      "and "
      "v.Nazev1=p.VyrCislo) and not exists(select * from TabVyrCS v where v.IDStavSkladu=ss.ID and "
      "v.Nazev1=p.VyrCislo)\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      // Sums per goods and batch of this warehouse.
      "insert into @mnozstvi (IDKmenZbozi, IDVyrCS, Mnozstvi) select p.IDKmenZbozi, v.ID, sum(p.Mnozstvi) "
      "from "
      "Vorkan_ManJedPol p left join TabStavSkladu ss on ss.IDKmenZbozi=p.IDKmenZbozi and ss.IDSklad=@sklad "
      "left join TabVyrCS v on v.IDStavSkladu=ss.ID and v.Nazev1=p.VyrCislo where p.Aktivni=1 and "
      "p.Sklad=@sklad and exists(select * from TabInvItem ii where ii.IDDoklad=@idInv and "
      "ii.IDKmenZbozi=p.IDKmenZbozi) group by p.IDKmenZbozi, v.ID\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      // Existing items of the same goods and batch get the sum, the others are added.
      "update ii set MnozstviInv=m.Mnozstvi from TabInvItem ii join @mnozstvi m on "
      "m.IDKmenZbozi=ii.IDKmenZbozi "
      "and isnull(m.IDVyrCS, -1)=isnull(ii.IDVyrCS, -1) where ii.IDDoklad=@idInv\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      "insert into TabInvItem (IDDoklad, IDSklad, IDVyrCS, IDKmenZbozi, SkupZbo, RegCis, Nazev1, "
      "MnozstviInv) "
      "select @idInv, ss.ID, m.IDVyrCS, m.IDKmenZbozi, kz.SkupZbo, kz.RegCis, kz.Nazev1, m.Mnozstvi from "
      "@mnozstvi m join TabKmenZbozi kz on kz.ID=m.IDKmenZbozi left join TabStavSkladu ss on "
      "ss.IDKmenZbozi=m.IDKmenZbozi and ss.IDSklad=@sklad where not exists(select * from TabInvItem ii where "
      "ii.IDDoklad=@idInv and ii.IDKmenZbozi=m.IDKmenZbozi and isnull(ii.IDVyrCS, -1)=isnull(m.IDVyrCS, "
      "-1))\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      "commit\r"
      "goto KONEC\r"
      "CHYBAROLLBACK:\r"
      "rollback\r"
      "KONEC:";
  EXPECT_EQ(beh.Kroky(), (std::vector<std::string>{kVyrobniSklad, kAktivniNaKorekci, davka, "Obnov -1",
                                                   "Informace Akce byla dokončena"}));
}

TEST_F(InventuryTest, AWarehouseCodeIsATextQuotedAsOneAndNoneIsRefused) {
  host::HostState s = Inventura(Cislo(31));
  s.warehouse = "1' or '1'='1";
  beh.Spust(s, kGuidMnozstvi);
  ASSERT_FALSE(beh.Kroky().empty());
  EXPECT_NE(beh.Kroky()[0].find("s.Cislo=N'1'' or ''1''=''1'"), std::string::npos) << beh.Kroky()[0];
  s.warehouse = "";
  EXPECT_EQ(beh.Spust(s, kGuidKorekce), "Chybné číslo skladu: ");
  EXPECT_TRUE(beh.Kroky().empty());
}

TEST_F(InventuryTest, InventoryQuantitiesWithoutACurrentInventoryDoNothing) {
  EXPECT_EQ(beh.Spust(Inventura(Variant::null()), kGuidMnozstvi), "");
  EXPECT_TRUE(beh.Kroky().empty());
}

TEST_F(InventuryTest, DeactivationMovesTheActiveUnitsOfTheCorrectionLocationOutOfStock) {
  EXPECT_EQ(beh.Spust(Inventura(Variant::null()), kGuidKorekce), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{
                "insert into Vorkan_PohybManJed (IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) "
                "select mj.ID, 3, null, null, null from Vorkan_ManJed mj where mj.Aktivni=1 and "
                "mj.IDUmisteni=(select se._IDUmisteniKorekce from TabStrom s join TabStrom_EXT se on "
                "se.ID=s.ID where s.Cislo=N'020')",
                "Obnov -1", "Informace Akce byla dokončena"}));
}

std::string VyrobniCisla(int inventura) {
  return "declare @idInv int = " + std::to_string(inventura) +
         ", @idPol int, @p bit\r"
         "update pz set VstupniCena=0, JCbezDaniKC=isnull(ss.Prumer, 0) from TabPohybyZbozi pz join "
         "TabInvHead "
         "ih on ih.IDPrijem=pz.IDDoklad left join TabStavSkladu ss on ss.ID=pz.IDZboSklad where ih.ID=@idInv "
         "and pz.SkutecneDatReal is null\r"
         "declare polozky cursor local fast_forward for select pz.ID, case when pz.DruhPohybuZbo in (2, 4) "
         "then "
         "0 else 1 end from TabPohybyZbozi pz join TabInvHead ih on pz.IDDoklad in (ih.IDPrijem, ih.IDVydej) "
         "where ih.ID=@idInv and pz.SkutecneDatReal is null order by pz.ID\r"
         "open polozky\r"
         "fetch next from polozky into @idPol, @p\r"
         "while @@FETCH_STATUS=0\r"
         "begin\r"
         "exec dbo.duv_doplnVyrCisNadPol @idPolozka=@idPol, @prijem=@p\r"
         "exec dbo.hp_VypCenOZPolozek_IDPolozky @idPol, 0\r"
         "fetch next from polozky into @idPol, @p\r"
         "end\r"
         "close polozky\r"
         "deallocate polozky";
}

TEST_F(InventuryTest, SerialNumbersAndPricesRunOneBatchPerMarkedInventory) {
  EXPECT_EQ(beh.Spust(Inventura(Cislo(31), {31, 35}), kGuidVyrCis), "");
  EXPECT_EQ(beh.Kroky(), (std::vector<std::string>{VyrobniCisla(31), VyrobniCisla(35), "Obnov -1",
                                                   "Informace Akce byla dokončena."}));
  // Without marked rows the current inventory alone.
  EXPECT_EQ(beh.Spust(Inventura(Cislo(40)), kGuidVyrCis), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{VyrobniCisla(40), "Obnov -1", "Informace Akce byla dokončena."}));
}

TEST_F(InventuryTest, VirtualStockFillsTheMarkedItemsAndOnlyRefreshes) {
  EXPECT_EQ(beh.Spust(Stav(454, "", Cislo(7), {7, 8}), kGuidVirtualni), "");
  EXPECT_EQ(beh.Kroky(),
            (std::vector<std::string>{PripravaOznacenych("#Oznacene"), "OznaceneDoTabulky #Oznacene",
                                      "exec dbo.duv_doplnitVirtStavSkladu", "Obnov -1"}));
  EXPECT_EQ(beh.Spust(Stav(454, ""), kGuidVirtualni), "");
  EXPECT_TRUE(beh.Kroky().empty());
}

}  // namespace
}  // namespace vyroba_test

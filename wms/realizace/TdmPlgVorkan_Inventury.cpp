#include "TdmPlgVorkan_Inventury.h"

#include "manjed/plgManJed.h"
#include "plgFormat.h"
#include "plgSqlPrikazy.h"
#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_Inventury::TdmPlgVorkan_Inventury(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionDoplnVyrCisPrijVyd", "Doplň výrobní čísla na příjem a výdej", true, "", kzpNikdy, 0, "",
             "{4F507A58-1913-48E0-A912-64080B98148B}", [this] { ActionDoplnVyrCisPrijVyd(); });
  PridejAkci("ActionZneaktivniKorekci", "1. Deaktivace man. jed. (korekce)", true, "", kzpNikdy, 0,
             "Kompletní inventura", "{3C5A50F6-B314-4B40-863D-CF644A34CB01}",
             [this] { ActionZneaktivniKorekci(); });
  PridejAkci("ActionDoplnInvMnozstvi", "2. Doplň inventurní množství", true, "", kzpNikdy, 0,
             "Kompletní inventura", "{D131A151-A516-4B82-A73F-7E4C2BF13B20}",
             [this] { ActionDoplnInvMnozstvi(); });
}

std::string TdmPlgVorkan_Inventury::SqlVyrobniCislaPrijemVydej(long long idInventury) {
  return Format(
      "declare @idInv int = %d, @idPol int, @p bit\r"
      "update pz set VstupniCena=0, JCbezDaniKC=isnull(ss.Prumer, 0) from TabPohybyZbozi pz join TabInvHead ih on ih.IDPrijem=pz.IDDoklad left join TabStavSkladu ss on ss.ID=pz.IDZboSklad where ih.ID=@idInv and pz.SkutecneDatReal is null\r"
      "declare polozky cursor local fast_forward for select pz.ID, case when pz.DruhPohybuZbo in (2, 4) then 0 else 1 end from TabPohybyZbozi pz join TabInvHead ih on pz.IDDoklad in (ih.IDPrijem, ih.IDVydej) where ih.ID=@idInv and pz.SkutecneDatReal is null order by pz.ID\r"
      "open polozky\r"
      "fetch next from polozky into @idPol, @p\r"
      "while @@FETCH_STATUS=0\r"
      "begin\r"
      "exec dbo.duv_doplnVyrCisNadPol @idPolozka=@idPol, @prijem=@p\r"
      "exec dbo.hp_VypCenOZPolozek_IDPolozky @idPol, 0\r"
      "fetch next from polozky into @idPol, @p\r"
      "end\r"
      "close polozky\r"
      "deallocate polozky",
      {idInventury});
}

void TdmPlgVorkan_Inventury::ActionDoplnVyrCisPrijVyd() {
  if (!AktualniID()) return;
  for (long long id : OznaceneRadky(FOrbeno)) FOrbeno.SpustSQL(SqlVyrobniCislaPrijemVydej(id));
  FOrbeno.Obnov(-1);
  FOrbeno.Informace("Akce byla dokončena.");
}

void TdmPlgVorkan_Inventury::ActionZneaktivniKorekci() {
  const std::string sklad = spolecne::SqlAktualniSklad(FOrbeno);
  FOrbeno.SpustSQL(Format(
      "insert into %s (IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) select mj.ID, %d, null, null, null from %s mj where mj.Aktivni=1 and mj.IDUmisteni=(select se._IDUmisteniKorekce from TabStrom s join TabStrom_EXT se on se.ID=s.ID where s.Cislo=%s)",
      {manjed::tabPohybManJed, manjed::pohybUmisteni, manjed::tabManJed, sklad}));
  FOrbeno.Obnov(-1);
  FOrbeno.Informace("Akce byla dokončena");
}

std::string TdmPlgVorkan_Inventury::SqlInventurniMnozstvi(long long idInventury, const std::string& sklad) {
  // The goods of the inventory's items; the units' items of other goods are left out.
  const char* const zboziInventury =
      "exists(select * from TabInvItem ii where ii.IDDoklad=@idInv and ii.IDKmenZbozi=p.IDKmenZbozi)";
  return Format(
      "declare @idInv int = %d, @sklad nvarchar(30) = %s\r"
      "declare @mnozstvi table (IDKmenZbozi int not null, IDVyrCS int null, Mnozstvi numeric(19, 6) not null)\r"
      "begin tran\r"
      "insert into TabVyrCS (IDStavSkladu, Nazev1) select distinct ss.ID, p.VyrCislo from %s p join TabStavSkladu ss on ss.IDKmenZbozi=p.IDKmenZbozi and ss.IDSklad=@sklad where p.Aktivni=1 and p.Sklad=@sklad and isnull(p.VyrCislo, N'')<>N'' and %s and exists(select * from TabVyrCS v join TabStavSkladu s2 on s2.ID=v.IDStavSkladu where s2.IDKmenZbozi=p.IDKmenZbozi and s2.IDSklad<>@sklad and v.Nazev1=p.VyrCislo) and not exists(select * from TabVyrCS v where v.IDStavSkladu=ss.ID and v.Nazev1=p.VyrCislo)\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      "insert into @mnozstvi (IDKmenZbozi, IDVyrCS, Mnozstvi) select p.IDKmenZbozi, v.ID, sum(p.Mnozstvi) from %2:s p left join TabStavSkladu ss on ss.IDKmenZbozi=p.IDKmenZbozi and ss.IDSklad=@sklad left join TabVyrCS v on v.IDStavSkladu=ss.ID and v.Nazev1=p.VyrCislo where p.Aktivni=1 and p.Sklad=@sklad and %3:s group by p.IDKmenZbozi, v.ID\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      "update ii set MnozstviInv=m.Mnozstvi from TabInvItem ii join @mnozstvi m on m.IDKmenZbozi=ii.IDKmenZbozi and isnull(m.IDVyrCS, -1)=isnull(ii.IDVyrCS, -1) where ii.IDDoklad=@idInv\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      "insert into TabInvItem (IDDoklad, IDSklad, IDVyrCS, IDKmenZbozi, SkupZbo, RegCis, Nazev1, MnozstviInv) select @idInv, ss.ID, m.IDVyrCS, m.IDKmenZbozi, kz.SkupZbo, kz.RegCis, kz.Nazev1, m.Mnozstvi from @mnozstvi m join TabKmenZbozi kz on kz.ID=m.IDKmenZbozi left join TabStavSkladu ss on ss.IDKmenZbozi=m.IDKmenZbozi and ss.IDSklad=@sklad where not exists(select * from TabInvItem ii where ii.IDDoklad=@idInv and ii.IDKmenZbozi=m.IDKmenZbozi and isnull(ii.IDVyrCS, -1)=isnull(m.IDVyrCS, -1))\r"
      "if @@ERROR<>0 goto CHYBAROLLBACK\r"
      "commit\r"
      "goto KONEC\r"
      "CHYBAROLLBACK:\r"
      "rollback\r"
      "KONEC:",
      {idInventury, sklad, manjed::tabManJedPol, zboziInventury});
}

void TdmPlgVorkan_Inventury::ActionDoplnInvMnozstvi() {
  const auto idInventury = AktualniID();
  if (!idInventury) return;
  const std::string sklad = spolecne::SqlAktualniSklad(FOrbeno);
  if (spolecne::PrvniCislo(
          FOrbeno,
          Format(
              "select case when exists(select * from TabStrom s left join TabStrom_EXT se on se.ID=s.Id where se._SkladVyroba=1 and s.Cislo=%s) then 1 else 0 end",
              {sklad})) == 1) {
    FOrbeno.Informace("Nelze spustit nad výrobním skladem.");
    return;
  }
  if (spolecne::PrvniCislo(
          FOrbeno,
          Format(
              "select case when exists(select * from %s p join TabStrom s on s.Cislo=p.Sklad join TabStrom_EXT se on se.ID=s.ID where p.Aktivni=1 and p.Sklad=%s and p.IDUmisteni=se._IDUmisteniKorekce) then 1 else 0 end",
              {manjed::tabManJedPol, sklad})) == 1) {
    FOrbeno.Informace("Na korekčním umístění jsou aktivní man. jednotky");
    return;
  }
  FOrbeno.SpustSQL(SqlInventurniMnozstvi(*idInventury, sklad));
  FOrbeno.Obnov(-1);
  FOrbeno.Informace("Akce byla dokončena");
}

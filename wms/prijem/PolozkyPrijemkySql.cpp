#include "PolozkyPrijemkySql.h"

#include "manjed/plgManJed.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "spolecne/SkladPomocne.h"

namespace prijem {

namespace {

// The categories of new boxes and pallets in the configuration row.
const char* const kKategorie1 = "(select Kategorie1Rad from GTabKonfiguraceUniKaprolint where ID=0)";
const char* const kKategorie2 = "(select Kategorie2Rad from GTabKonfiguraceUniKaprolint where ID=0)";

// The document, its warehouse and the warehouse's receiving zone of the item in @IDPolozka.
const char* const kDokladSkladZona =
    "SELECT @IDDoklad=pz.IDDoklad, @IDSklad=dz.IDSklad FROM TabPohybyZbozi pz INNER JOIN TabDokladyZbozi dz ON dz.ID=pz.IDDoklad WHERE pz.ID=@IDPolozka\r"
    "SELECT @IDUmisteni=se._prijmovaZonaMaterialu FROM TabStrom s INNER JOIN TabStrom_EXT se ON se.ID=s.ID WHERE s.Cislo=@IDSklad\r";

}  // namespace

std::string SqlPolozkaRealizovana(long long idPolozky) {
  return Format(
      "select case when exists(select * from TabPohybyZbozi where ID=%d and SkutecneDatReal is not null) then 1 else 0 end",
      {idPolozky});
}

std::string SqlMJPolozky(long long idPolozky) {
  return Format("select MJ from TabPohybyZbozi where ID=%d", {idPolozky});
}

std::string SqlZbyvaNaPolozce(long long idPolozky) {
  return Format(
      "select pz.Mnozstvi-isnull((select sum(cp.Mnozstvi) from TabVyrCP cp where cp.IDPolozkaDokladu=pz.ID),0) from TabPohybyZbozi pz where pz.ID=%d and pz.DruhPohybuZbo=0",
      {idPolozky});
}

std::string SqlSarzeZbozi(long long idPolozky, const std::string& nazev) {
  return Format(
      "select vcs.Nazev1, case when vcs.Nazev1=%s then 1 else 0 end\r"
      "from TabVyrCS vcs inner join TabStavSkladu ss on ss.ID=vcs.IDStavSkladu\r"
      "where ss.IDKmenZbozi=(select s.IDKmenZbozi from TabPohybyZbozi pz inner join TabStavSkladu s on s.ID=pz.IDZboSklad where pz.ID=%d)\r"
      "and vcs.Nazev1 like %s",
      {SqlNStr(nazev), idPolozky, SqlNStr(spolecne::LikeDoslova(nazev) + "%")});
}

// The boxes share the total at the six decimals the columns keep; the last box takes what the others leave,
// so that the boxes hold exactly what the item was assigned (0.333333, 0.333333 and 0.333334 for 1).
std::string SqlNovaSarze(const std::string& nazev, const std::string& sarzeDodavatele, long long idPolozky,
                         double mnozstvi, long long pocetBaleni) {
  return Format(
      "DECLARE @Nazev NVARCHAR(255), @SarzeDodavatele NVARCHAR(100), @IDPolozka INT, @Mnozstvi NUMERIC(19,6), @PocetBaleni INT\r"
      "SET @Nazev=%s\r"
      "SET @SarzeDodavatele=%s\r"
      "SET @IDPolozka=%d\r"
      "SET @Mnozstvi=%s\r"
      "SET @PocetBaleni=%d\r"
      "DECLARE @IDDoklad INT, @IDSklad NVARCHAR(30), @IDUmisteni INT, @Kategorie1 NVARCHAR(2), @Kategorie2 NVARCHAR(2), @IDStavSkladu INT, @IDKmenZbozi INT, @IDVyrCS INT, @DatVstup DATETIME, @MnozstviBaleni NUMERIC(19,6), @Baleni INT, @IDManJed INT, @IDManJedPol INT\r"
      "%s"
      "IF @IDUmisteni IS NULL\r"
      "BEGIN\r"
      "SELECT 3\r"
      "RETURN\r"
      "END\r"
      "SELECT @Kategorie1=Kategorie1Rad, @Kategorie2=Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
      "IF @Kategorie1 IS NULL OR @Kategorie2 IS NULL\r"
      "BEGIN\r"
      "SELECT 2\r"
      "RETURN\r"
      "END\r"
      "SELECT @IDStavSkladu=pz.IDZboSklad, @IDKmenZbozi=ss.IDKmenZbozi FROM TabPohybyZbozi pz INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad WHERE pz.ID=@IDPolozka AND pz.DruhPohybuZbo=0\r"
      "SET @DatVstup=GETDATE()\r"
      "INSERT TabVyrCS(IDStavSkladu, Nazev1, DatVstup, Nazev2) VALUES(@IDStavSkladu, @Nazev, @DatVstup, @SarzeDodavatele)\r"
      "IF @@ERROR<>0\r"
      "BEGIN\r"
      "SELECT 1\r"
      "RETURN\r"
      "END\r"
      "SET @IDVyrCS=SCOPE_IDENTITY()\r"
      "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi, DatVstup) VALUES(@IDPolozka, @IDVyrCS, @SarzeDodavatele, @Mnozstvi, @DatVstup)\r"
      "SET @MnozstviBaleni=@Mnozstvi/@PocetBaleni\r"
      "SET @Baleni=0\r"
      "WHILE @Baleni<@PocetBaleni\r"
      "BEGIN\r"
      "IF @Baleni=@PocetBaleni-1 SET @MnozstviBaleni=@Mnozstvi-@MnozstviBaleni*(@PocetBaleni-1)\r"
      "EXEC @IDManJed=dbo.%s @Kategorie=@Kategorie1, @IDNadrizeneManJed=NULL\r"
      "INSERT %s(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil) VALUES(@IDManJed, %d, @IDSklad, @IDUmisteni)\r"
      "EXEC @IDManJedPol=dbo.%s @IDManJed=@IDManJed, @IDKmenZbozi=@IDKmenZbozi, @VyrCislo=@Nazev, @Mnozstvi=@MnozstviBaleni, @KontrolaDuplicity=1, @PromazatNeaktivniPolozky=0, @GenerovatPohyb=1\r"
      "IF @@ERROR<>0 OR ISNULL(@IDManJedPol,0)=0 RETURN\r"
      "SET @Baleni=@Baleni+1\r"
      "END\r"
      "SELECT 0",
      {SqlNStr(nazev), SqlNStr(sarzeDodavatele), idPolozky, SqlFloat(mnozstvi, "%.6f"), pocetBaleni,
       kDokladSkladZona, manjed::procNovaManJed, manjed::tabPohybManJed, manjed::pohybUmisteni,
       manjed::procPolozkaManJed});
}

std::string SqlMeneVBalenich(long long idPolozky) {
  return Format(
      "select case when exists(select * from TabPohybyZbozi pz\r"
      "where pz.IDDoklad=(select p.IDDoklad from TabPohybyZbozi p where p.ID=%d)\r"
      "and isnull((select sum(mjp.Mnozstvi) from hvw_Vorkan_ManJedPol mjp where mjp.VyrCislo in (select vcs.Nazev1 from TabVyrCP cp inner join TabVyrCS vcs on vcs.ID=cp.IDVyrCis where cp.IDPolozkaDokladu=pz.ID)),0)<pz.Mnozstvi) then 1 else 0 end",
      {idPolozky});
}

std::string SqlPripravaOznacenych() {
  return "IF OBJECT_ID('tempdb..#tabtempuziv') IS NULL\r"
         "CREATE TABLE #tabtempuziv(tabulka varchar(255) not null, scope_identity int, datum datetime)\r"
         "IF OBJECT_ID('tempdb..#Oznacene') IS NOT NULL\r"
         "DROP TABLE #Oznacene";
}

std::string SqlOznacenePolozkyKDoplneni() {
  return "select o.ID, pz.DruhPohybuZbo from #Oznacene o inner join TabPohybyZbozi pz on pz.ID=o.ID where pz.DruhPohybuZbo in (0,2,4) order by o.ID";
}

std::string SqlDoplnVyrCis(long long idPolozky, bool prijem) {
  return Format("exec dbo.duv_doplnVyrCisNadPol @idPolozka=%d, @prijem=%d", {idPolozky, prijem ? 1 : 0});
}

std::string SqlOznacenePolozkyKeSmazani() {
  return "select o.ID from #Oznacene o inner join TabPohybyZbozi pz on pz.ID=o.ID inner join TabDokladyZbozi dz on dz.ID=pz.IDDoklad where dz.DruhPohybuZbo=0 and dz.Realizovano=0 order by o.ID";
}

// The boxes of the item are those of its goods and batches that no other document or label action has
// linked to itself; the parameter rows of the deleted units go with them, and a batch that another document
// item or an inventory still uses stays.
std::string SqlSmazatManJed(long long idPolozky) {
  return Format(
      "DECLARE @IDPolozka INT, @IDDoklad INT, @IDManJed INT, @IDVyrCS INT\r"
      "SET @IDPolozka=%d\r"
      "SELECT @IDDoklad=IDDoklad FROM TabPohybyZbozi WHERE ID=@IDPolozka\r"
      "DECLARE @Krabice TABLE(ID INT NOT NULL)\r"
      "INSERT @Krabice(ID) SELECT DISTINCT mj.ID FROM hvw_Vorkan_ManJed mj\r"
      "INNER JOIN hvw_Vorkan_ManJedPol mjp ON mjp.IDManJed=mj.ID\r"
      "INNER JOIN TabPohybyZbozi pz ON pz.ID=@IDPolozka\r"
      "INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad\r"
      "INNER JOIN TabVyrCP cp ON cp.IDPolozkaDokladu=pz.ID\r"
      "INNER JOIN TabVyrCS vcs ON vcs.ID=cp.IDVyrCis\r"
      "WHERE mj.Kategorie=%s AND mjp.IDKmenZbozi=ss.IDKmenZbozi AND mjp.VyrCislo=vcs.Nazev1\r"
      "AND NOT EXISTS(SELECT * FROM GTabVazbaManJedDoklad v WHERE v.ID=mj.ID AND (v.IDDoklad IS NULL OR v.IDDoklad<>@IDDoklad))\r"
      "SELECT @IDManJed=MIN(ID) FROM @Krabice\r"
      "WHILE @IDManJed IS NOT NULL\r"
      "BEGIN\r"
      "INSERT %s(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) SELECT ID, %d, Sklad, IDUmisteni, NULL FROM hvw_Vorkan_ManJed WHERE ID=@IDManJed AND IDNadrizeneManJed IS NOT NULL\r"
      "EXEC dbo.%s @IDManJed=@IDManJed, @KontrolovatAktivniPol=0\r"
      "SELECT @IDManJed=MIN(ID) FROM @Krabice WHERE ID>@IDManJed\r"
      "END\r"
      "SELECT @IDManJed=MIN(ID) FROM GTabVazbaManJedDoklad WHERE IDDoklad=@IDDoklad\r"
      "WHILE @IDManJed IS NOT NULL\r"
      "BEGIN\r"
      "INSERT %s(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) SELECT ID, %d, Sklad, IDUmisteni, NULL FROM hvw_Vorkan_ManJed WHERE ID=@IDManJed AND IDNadrizeneManJed IS NOT NULL\r"
      "EXEC dbo.%s @IDManJed=@IDManJed, @KontrolovatAktivniPol=0\r"
      "SELECT @IDManJed=MIN(ID) FROM GTabVazbaManJedDoklad WHERE IDDoklad=@IDDoklad AND ID>@IDManJed\r"
      "END\r"
      "DELETE v FROM GTabVazbaManJedDoklad v WHERE (v.ID IN (SELECT ID FROM @Krabice) OR v.IDDoklad=@IDDoklad) AND NOT EXISTS(SELECT * FROM hvw_Vorkan_ManJed mj WHERE mj.ID=v.ID)\r"
      "SELECT @IDVyrCS=MIN(IDVyrCis) FROM TabVyrCP WHERE IDPolozkaDokladu=@IDPolozka\r"
      "WHILE @IDVyrCS IS NOT NULL\r"
      "BEGIN\r"
      "DELETE TabVyrCP WHERE IDPolozkaDokladu=@IDPolozka AND IDVyrCis=@IDVyrCS\r"
      "IF NOT EXISTS(SELECT * FROM TabVyrCP WHERE IDVyrCis=@IDVyrCS) AND NOT EXISTS(SELECT * FROM TabInvItem WHERE IDVyrCS=@IDVyrCS)\r"
      "DELETE TabVyrCS WHERE ID=@IDVyrCS\r"
      "SELECT @IDVyrCS=MIN(IDVyrCis) FROM TabVyrCP WHERE IDPolozkaDokladu=@IDPolozka AND IDVyrCis>@IDVyrCS\r"
      "END",
      {idPolozky, kKategorie1, manjed::tabPohybManJed, manjed::pohybUmisteni, manjed::procSmazaniManJed,
       manjed::tabPohybManJed, manjed::pohybUmisteni, manjed::procSmazaniManJed});
}

std::string SqlDokladPolozky(long long idPolozky) {
  return Format("select IDDoklad from TabPohybyZbozi where ID=%d", {idPolozky});
}

std::string SqlPaletyDokladu(long long idDokladu) {
  return Format(
      "select mj.ID, mj.SSCC from GTabVazbaManJedDoklad v inner join hvw_Vorkan_ManJed mj on mj.ID=v.ID where v.IDDoklad=%d order by mj.ID",
      {idDokladu});
}

// A box of another document or of a label action shares the goods and batch name, but is not the receipt's.
std::string PodminkaNepriazenychKrabic(const std::string& alias, long long idDokladu) {
  return Format(
      "%0:s.Kategorie=%2:s and %0:s.IDNadrizeneManJed is null and exists(select * from hvw_Vorkan_ManJedPol mjp inner join TabPohybyZbozi pz on pz.IDDoklad=%1:d inner join TabStavSkladu ss on ss.ID=pz.IDZboSklad inner join TabVyrCP cp on cp.IDPolozkaDokladu=pz.ID inner join TabVyrCS vcs on vcs.ID=cp.IDVyrCis where mjp.IDManJed=%0:s.ID and mjp.IDKmenZbozi=ss.IDKmenZbozi and mjp.VyrCislo=vcs.Nazev1) and not exists(select * from GTabVazbaManJedDoklad v where v.ID=%0:s.ID and (v.IDDoklad is null or v.IDDoklad<>%1:d))",
      {alias, idDokladu, kKategorie1});
}

std::string SqlNepriazenaBaleni(long long idDokladu) {
  return Format(
      "select mj.ID, mj.SSCC, kz.CisloZbozi, kz.Nazev1, mjp.VyrCislo\r"
      "from hvw_Vorkan_ManJed mj\r"
      "left outer join hvw_Vorkan_ManJedPol mjp on mjp.IDManJed=mj.ID\r"
      "left outer join TabKmenZbozi kz on kz.ID=mjp.IDKmenZbozi\r"
      "where %s\r"
      "order by mj.ID, mjp.ID",
      {PodminkaNepriazenychKrabic("mj", idDokladu)});
}

std::string SqlObsahPalety(long long idPalety) {
  return Format(
      "select mj.ID, mj.SSCC, kz.CisloZbozi, kz.Nazev1, (select top 1 vcs.Nazev1 from TabVyrCS vcs inner join TabStavSkladu ss on ss.ID=vcs.IDStavSkladu where ss.IDKmenZbozi=mjp.IDKmenZbozi and vcs.Nazev1=mjp.VyrCislo)\r"
      "from hvw_Vorkan_ManJed mj\r"
      "inner join hvw_Vorkan_ManJed pal on pal.ID=mj.IDNadrizeneManJed\r"
      "left outer join hvw_Vorkan_ManJedPol mjp on mjp.IDManJed=mj.ID\r"
      "left outer join TabKmenZbozi kz on kz.ID=mjp.IDKmenZbozi\r"
      "where mj.IDNadrizeneManJed=%d and mj.Kategorie=%s and pal.Kategorie=%s\r"
      "order by mj.ID, mjp.ID",
      {idPalety, kKategorie1, kKategorie2});
}

std::string SqlNovaPaleta(long long idPolozky) {
  return Format(
      "DECLARE @IDPolozka INT, @IDDoklad INT, @IDSklad NVARCHAR(30), @IDUmisteni INT, @Kategorie2 NVARCHAR(2), @IDManJed INT\r"
      "SET @IDPolozka=%d\r"
      "SELECT @Kategorie2=Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
      "IF @Kategorie2 IS NULL\r"
      "BEGIN\r"
      "RAISERROR(N'V konfiguraci není zadána kategorie 2. řádu.', 16, 1)\r"
      "SELECT 0, N''\r"
      "RETURN\r"
      "END\r"
      "%s"
      "IF @IDUmisteni IS NULL\r"
      "BEGIN\r"
      "RAISERROR(N'V nastavení skladu není nastavena příjmová zóna.', 16, 1)\r"
      "SELECT 0, N''\r"
      "RETURN\r"
      "END\r"
      "EXEC @IDManJed=dbo.%s @Kategorie=@Kategorie2, @IDNadrizeneManJed=NULL\r"
      "INSERT GTabVazbaManJedDoklad(ID, IDDoklad) VALUES(@IDManJed, @IDDoklad)\r"
      "INSERT %s(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil) VALUES(@IDManJed, %d, @IDSklad, @IDUmisteni)\r"
      "SELECT ID, SSCC FROM hvw_Vorkan_ManJed WHERE ID=@IDManJed",
      {idPolozky, kDokladSkladZona, manjed::procNovaManJed, manjed::tabPohybManJed, manjed::pohybUmisteni});
}

std::string SqlNaPaletu(long long idPalety) {
  return Format(
      "DECLARE @IDPaleta INT, @Sklad NVARCHAR(30), @IDManJed INT\r"
      "SET @IDPaleta=%d\r"
      "SELECT @Sklad=Sklad FROM hvw_Vorkan_ManJed WHERE ID=@IDPaleta\r"
      "SELECT @IDManJed=MIN(ID) FROM #Oznacene\r"
      "WHILE @IDManJed IS NOT NULL\r"
      "BEGIN\r"
      "INSERT %s(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) VALUES(@IDManJed, %d, @Sklad, NULL, @IDPaleta)\r"
      "SELECT @IDManJed=MIN(ID) FROM #Oznacene WHERE ID>@IDManJed\r"
      "END",
      {idPalety, manjed::tabPohybManJed, manjed::pohybUmisteni});
}

std::string SqlZPalety(long long idKrabice) {
  return Format(
      "INSERT %s(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil) SELECT ID, %d, Sklad, IDUmisteni, NULL FROM hvw_Vorkan_ManJed WHERE ID=%d",
      {manjed::tabPohybManJed, manjed::pohybUmisteni, idKrabice});
}

std::string SqlPaletaNese(long long idPalety) {
  return Format(
      "select case when exists(select * from hvw_Vorkan_ManJed where IDNadrizeneManJed=%d) then 1 else 0 end",
      {idPalety});
}

// The pallet's link to the receipt goes with it; a pallet the module refused to delete keeps it.
std::string SqlSmazaniPalety(long long idPalety) {
  return Format(
      "EXEC dbo.%s @IDManJed=%d\r"
      "DELETE v FROM GTabVazbaManJedDoklad v WHERE v.ID=%1:d AND NOT EXISTS(SELECT * FROM hvw_Vorkan_ManJed mj WHERE mj.ID=v.ID)",
      {manjed::procSmazaniManJed, idPalety});
}

std::string SqlTiskovyFormular() {
  return "select TiskFormManJed from GTabKonfiguraceUniKaprolint where ID=0";
}

std::string PodminkaTiskuJednotky(long long idManJed) {
  return Format("hvw_Vorkan_ManJed.ID=%d", {idManJed});
}

}  // namespace prijem

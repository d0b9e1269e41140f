#include "TdmPlgVorkan_PreskladneniAZajisteni.h"

#include "plgDotazy.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "spolecne/SkladPomocne.h"

namespace {

// The current link of a row `pz`: the order's material line of the component without a deviation whose
// document is the smallest among the preset ones.
const char* const kAktualniVazba =
    "kv.IDPrikaz=pz.IDPrikaz and kv.nizsi=pz.nizsi and kv.IDOdchylkyDo is null and kv.Doklad=(select min(k2.Doklad) from TabPrKVazby k2 where k2.IDPrikaz=pz.IDPrikaz and k2.nizsi=pz.nizsi and k2.IDOdchylkyDo is null and k2.Prednastaveno=1)";

// Secures the current links of the rows that satisfy `radky`: missing extension rows first.
std::string Zajisteni(const std::string& radky) {
  return Format(
      "insert into TabPrKVazby_EXT (ID) select distinct kv.ID from GTabPreskladneniAZajisteni pz join TabPrKVazby kv on %s where %s and not exists(select * from TabPrKVazby_EXT e where e.ID=kv.ID)\r"
      "update e set _Zajisteno=1 from TabPrKVazby_EXT e join TabPrKVazby kv on kv.ID=e.ID join GTabPreskladneniAZajisteni pz on %0:s where %1:s\r",
      {kAktualniVazba, radky});
}

// The coverage of the warehouse of the login's first row computed again.
const char* const kNapocet =
    "declare @sklad nvarchar(30)\r"
    "select top 1 @sklad=Sklad from GTabPreskladneniAZajisteni where Autor=suser_sname() order by ID\r"
    "exec dbo.duv_napocetPozadPreskl @cisloSklad=@sklad\r";

}  // namespace

TdmPlgVorkan_PreskladneniAZajisteni::TdmPlgVorkan_PreskladneniAZajisteni(const TplgVytvoreniAkci& v)
    : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionGenerovatPozadavekPreskladneni", "Generovat požadavek na přeskladnění", true, "",
             kzpNikdy, 0, "", "{9FD33862-D207-4CA0-8E48-83B3ACADA24C}",
             [this] { ActionGenerovatPozadavekPreskladneni(); });
  PridejAkci("ActionGenerovatPozadavekPreskladneniMnozstvi", "Generovat požadavek s určením množství", true,
             "", kzpNikdy, 0, "", "{54D39BD8-A8B8-492E-A286-0DE2CAF110CC}",
             [this] { ActionGenerovatPozadavekPreskladneniMnozstvi(); });
}

std::string TdmPlgVorkan_PreskladneniAZajisteni::SqlGenerovani() {
  const std::string oznacene = "pz.ID in (select ID from #Oznacene)";
  const std::string cekajici = oznacene + " and pz.Autor=suser_sname() and pz.ZbyvaKPreskladneni>0";
  return Format(
      "if exists(select * from GTabPreskladneniAZajisteni pz where %s)\r"
      "begin\r"
      "%s"
      "insert into GTabPozadNaPreskladDoVyroby (IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, MnozstviPreskl, AutorPreskl, DatumPreskl) select max(pz.IDPrikaz), min(kv.Doklad), pz.nizsi, max(se._SkladMaterialuVyroba), max(kv.Sklad), sum(pz.ZbyvaKPreskladneni), 0, null, null from GTabPreskladneniAZajisteni pz join TabPrKVazby kv on %s join TabStrom s on s.Cislo=kv.Sklad left join TabStrom_EXT se on se.ID=s.ID where %0:s group by pz.nizsi\r"
      "%3:s"
      "end",
      {cekajici, Zajisteni(oznacene), kAktualniVazba, kNapocet});
}

std::string TdmPlgVorkan_PreskladneniAZajisteni::SqlGenerovaniMnozstvi(long long id,
                                                                       const std::string& mnozstvi) {
  const std::string radek = "pz.ID=@id";
  return Format(
      "declare @id int = %d, @mnozstvi numeric(19, 6) = %s\r"
      "if @mnozstvi>0 and exists(select * from GTabPreskladneniAZajisteni where ID=@id and Autor=suser_sname())\r"
      "begin\r"
      "%s"
      "insert into GTabPozadNaPreskladDoVyroby (IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, MnozstviPreskl, AutorPreskl, DatumPreskl) select top 1 pz.IDPrikaz, kv.Doklad, pz.nizsi, se._SkladMaterialuVyroba, kv.Sklad, @mnozstvi, 0, null, null from GTabPreskladneniAZajisteni pz join TabPrKVazby kv on %s join TabStrom s on s.Cislo=kv.Sklad left join TabStrom_EXT se on se.ID=s.ID where %s and pz.Autor=suser_sname() order by kv.ID\r"
      "%s"
      "end",
      {id, mnozstvi, Zajisteni(radek), kAktualniVazba, radek, kNapocet});
}

void TdmPlgVorkan_PreskladneniAZajisteni::ActionGenerovatPozadavekPreskladneni() {
  if (!AktualniID()) return;
  spolecne::OznaceneDoTabulky(FOrbeno, "#Oznacene");
  FOrbeno.SpustSQL(SqlGenerovani());
  FOrbeno.Informace("Generování bylo dokončeno.");
  FOrbeno.Obnov(-1);
}

void TdmPlgVorkan_PreskladneniAZajisteni::ActionGenerovatPozadavekPreskladneniMnozstvi() {
  const auto id = AktualniID();
  if (!id) return;
  spolecne::OznaceneDoTabulky(FOrbeno, "#Oznacene");
  TObQuery q = FOrbeno.OtevriSQL(
      "select count(distinct pz.nizsi), isnull(sum(pz.PozadMnozstvi), 0) from GTabPreskladneniAZajisteni pz join TabPrKVazby kv on kv.IDPrikaz=pz.IDPrikaz and kv.nizsi=pz.nizsi and kv.IDOdchylkyDo is null and kv.Doklad=(select max(k2.Doklad) from TabPrKVazby k2 where k2.IDPrikaz=pz.IDPrikaz and k2.nizsi=pz.nizsi and k2.IDOdchylkyDo is null) where pz.ID in (select ID from #Oznacene)");
  const bool radek = q && !q.Konec();
  if (radek && !q.Hodnota(0).isNullOrEmpty() && q.Hodnota(0).toInt64() >= 2) {
    FOrbeno.Informace("Je výbráno více jak 1 materiál.");
    return;
  }
  double mnozstvi = radek && !q.Hodnota(1).isNullOrEmpty() ? q.Hodnota(1).toDouble() : 0.0;
  if (!TfrmDotazCisloForm::go(FOrbeno, "Zadejte množství", "Množství", mnozstvi)) return;
  FOrbeno.SpustSQL(SqlGenerovaniMnozstvi(*id, SqlFloat(mnozstvi, "%.6f")));
  FOrbeno.Informace("Generování bylo dokončeno.");
  FOrbeno.Obnov(-1);
}

#include "TdmPlgVorkan_PozadNaPreskladDoVyroby.h"

#include "plgFormat.h"
#include "plgPrehledyPluginu.h"
#include "plgSqlLiteraly.h"
#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_PozadNaPreskladDoVyroby::TdmPlgVorkan_PozadNaPreskladDoVyroby(const TplgVytvoreniAkci& v)
    : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionNovy", "Nový", true, "", kzpNikdy, 113, "", "{BA459C82-8E64-45AC-A19A-6654EEC2C9BF}",
             [this] { ActionNovy(); });
  PridejAkci("ActionUzavreniPozadavku", "Uzavření požadavku", true, "", kzpNikdy, 0, "",
             "{86288665-D5A7-4844-B26E-92E1335BCCD2}", [this] { ActionUzavreniPozadavku(); });
}

void TdmPlgVorkan_PozadNaPreskladDoVyroby::ActionNovy() {
  Variant sklad = spolecne::PrvniHodnota(
      FOrbeno,
      "select top 1 SkladZdroj from GTabPozadNaPreskladDoVyroby where Autor=suser_sname() order by DatPorizeni desc");
  if (!FOrbeno.VyberZaznam(
          4, "Cislo", sklad,
          "exists(select * from TabStrom_EXT se where se.ID=TabStrom.ID and _SkladVyroba=1 and isnull(_SkladMaterialuVyroba, N'')<>N'')",
          "Výběr skladu") ||
      sklad.isNullOrEmpty())
    return;
  const std::string cislo = spolecne::CisloSkladu(sklad.toUtf8());
  FOrbeno.SpustSQL(Format("exec dbo.duv_napocetPozadPreskl @cisloSklad=%s", {SqlNStr(cislo)}));
  FOrbeno.OtevriPrehled(
      CisloPrehleduPluginu(FOrbeno, "hvw_GTabPreskladneniAZajisteni", "Přeskladnění a zajištění"),
      "hvw_GTabPreskladneniAZajisteni.Autor=suser_sname()");
  FOrbeno.Obnov(-1);
}

void TdmPlgVorkan_PozadNaPreskladDoVyroby::ActionUzavreniPozadavku() {
  if (!AktualniID()) return;
  spolecne::OznaceneDoTabulky(FOrbeno, "#Oznacene");
  FOrbeno.SpustSQL(
      "update GTabPozadNaPreskladDoVyroby set Mnozstvi=MnozstviPreskl where ID in (select ID from #Oznacene) ");
  FOrbeno.Obnov(-1);
  FOrbeno.Informace("Akce byla provedena.");
}

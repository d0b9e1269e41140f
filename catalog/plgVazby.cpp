#include "plgVazby.h"

#include <set>

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckVazeb(const std::vector<TplgVztahDef>& vazby) {
  if (vazby.empty() || !Prazdny(vazby[0].GUIDVazby))
    ChybaKatalogu("První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !", {});
  std::set<std::string> jmena;
  for (int i = 1; i < int(vazby.size()); ++i) {
    const TplgVztahDef& v = vazby[i];
    const std::string& g = v.GUIDVazby;
    if (Prazdny(g)) ChybaKatalogu("Vazba (pořadí %d) - není zadáno GUIDVazby - unita plgVazby !", {i});
    std::string jmeno = "Vudv";
    for (char c : Orizni(g))
      if (c != '{' && c != '}' && c != '-') jmeno += c;
    if (!jmena.insert(Velka(jmeno)).second)
      ChybaKatalogu("Duplicitní název vazby '%s' - unita plgVazby !", {g});
    if (Prazdny(v.TabLStr)) ChybaKatalogu("Vazba '%s' - není zadána TabLStr - unita plgVazby !", {g});
    if (Prazdny(v.TabPStr)) ChybaKatalogu("Vazba '%s' - není zadána TabPStr - unita plgVazby !", {g});
    const bool maHT = v.Join.find("<HT>") != std::string::npos;
    if (StejneBezVelikosti(Orizni(v.TabLStr), Orizni(v.TabPStr))) {
      if (v.TypLP != tvZadny && v.TypPL != tvZadny)
        ChybaKatalogu("%s - jeden z typů (TypLP, TypPL) musí být tvZadny!", {g});
      if (!maHT) ChybaKatalogu("%s - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!", {g});
    } else if (maHT) {
      ChybaKatalogu("%s - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!", {g});
    }
    auto smer = [&](TplgTypVztahu typ, const std::string& sys, const char* pole) {
      if (typ == tvZadny) return;
      if (Prazdny(sys)) ChybaKatalogu(Format("Vazba '%%s' - není zadán %s - unita plgVazby !", {pole}), {g});
      if (PocetZnaku(sys) > 30)
        ChybaKatalogu(
            Format("Vazba '%%s' - příliš dlouhý název %s (možno max. %%d znaků) - unita plgVazby !", {pole}),
            {g, 30});
      if (!JeIdentifikator(sys))
        ChybaKatalogu(Format("Vazba '%%s' - %s není platný identifikátor - unita plgVazby !", {pole}), {g});
    };
    smer(v.TypLP, v.NazevLPSys, "NazevLPSys");
    smer(v.TypPL, v.NazevPLSys, "NazevPLSys");
    if (Prazdny(v.Join)) ChybaKatalogu("Vazba '%s' - není zadána podmínka  - unita plgVazby !", {g});
  }
}

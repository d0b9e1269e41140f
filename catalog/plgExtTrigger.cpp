#include "plgExtTrigger.h"

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckExtTriggeru(const std::vector<TplgExterniTrigger>& triggery) {
  if (triggery.empty() || !triggery[0].JmenoTabulky.empty())
    ChybaKatalogu("První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !", {});
  for (int i = 1; i < int(triggery.size()); ++i) {
    const TplgExterniTrigger& t = triggery[i];
    if (Prazdny(t.JmenoTabulky))
      ChybaKatalogu("Neni zadano JmenoTabulky - unita plgExtTrigger (index: %d) !", {i});
    if (Prazdny(t.TriggerSkript))
      ChybaKatalogu("Neni zadan TriggerSkript - unita plgExtTrigger (index: %d) !", {i});
    const std::string zacatek = "CREATE TRIGGER et_" + t.JmenoTabulky;
    if (t.TriggerSkript.compare(0, zacatek.size(), zacatek) != 0)
      ChybaKatalogu("Trigger musi zacinat %s - unita plgExtTrigger (index: %d) !", {zacatek, i});
    const std::string velky = Velka(t.TriggerSkript);
    const std::size_t on = velky.find(" ON ");
    if (on == std::string::npos)
      ChybaKatalogu("Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: %d) !", {i});
    const std::size_t za = on + 4;
    const std::size_t pro = velky.find(" FOR", za);
    if (pro == std::string::npos)
      ChybaKatalogu("Chybna definice triggeru (chybi FOR) - unita plgExtTrigger (index: %d) !", {i});
    if (!StejneBezVelikosti(t.TriggerSkript.substr(za, pro - za), t.JmenoTabulky))
      ChybaKatalogu("Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: %d) !", {i});
  }
}

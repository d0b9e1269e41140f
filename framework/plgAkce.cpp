// The action list of an action set: its actions, and the run of one of them by its GUID.
#include "plgAkce.h"

#include "plgHlasky.h"
#include "plgKatalogText.h"
#include "plgText.h"

using plg_katalog::StejneBezVelikosti;

std::string TplgAkcePrehleduBase::SpustAkci(const std::string& GUIDAkce) {
  // The one reserved GUID runs no action and returns the registration script. Any other GUID gives
  // an empty string, whether its handler ran or no action matched, so the result does not tell the
  // caller which.
  if (StejneBezVelikosti(Orizni(GUIDAkce), plgGUIDRegistraceAkci)) return RegistracniText();
  for (const auto& a : FSeznamAkci)
    if (StejneBezVelikosti(a->GUID, Orizni(GUIDAkce))) {
      if (a->Akce) a->Akce();
      return "";
    }
  return "";
}

void TplgAkcePrehleduBase::Pridej(std::unique_ptr<TplgAkctionContainer> a) {
  KontrolaGUIDAkce(a->GUID);
  FSeznamAkci.push_back(std::move(a));
}

void TplgAkcePrehleduBase::PridejAkciTxt(const std::string& nazevSys, TplgTxt nazevTxt, bool verejna,
                                         TplgTxt napovedaTxt, bool oddelovac, const std::string& parametry,
                                         TKdyZapsatParametry kdy, int hotKey, TplgTxt podmenuTxt,
                                         const std::string& guid, std::function<void()> akce) {
  auto a = std::make_unique<TplgAkctionContainer>();
  a->NazevSys = nazevSys;
  a->NazevTxt = nazevTxt;
  a->Nazev = Hlaska(nazevTxt);
  a->Verejna = verejna;
  a->NapovedaTxt = napovedaTxt;
  a->Napoveda = Hlaska(napovedaTxt);
  a->PridatOddelovacMenu = oddelovac;
  a->Parametry = parametry;
  a->KdyZapsatParametry = kdy;
  a->HotKey = hotKey;
  a->NazevPodmenuTxt = podmenuTxt;
  a->NazevPodmenu = Hlaska(podmenuTxt);
  a->GUID = Orizni(guid);
  a->Akce = std::move(akce);
  Pridej(std::move(a));
}

void TplgAkcePrehleduBase::PridejAkci(const std::string& nazevSys, const std::string& nazev, bool verejna,
                                      const std::string& parametry, TKdyZapsatParametry kdy, int hotKey,
                                      const std::string& podmenu, const std::string& guid,
                                      std::function<void()> akce) {
  auto a = std::make_unique<TplgAkctionContainer>();
  a->NazevSys = nazevSys;
  a->Nazev = nazev;
  a->Verejna = verejna;
  a->Parametry = parametry;
  a->KdyZapsatParametry = kdy;
  a->HotKey = hotKey;
  a->NazevPodmenu = podmenu;
  a->GUID = Orizni(guid);
  a->Akce = std::move(akce);
  Pridej(std::move(a));
}

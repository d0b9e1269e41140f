#include "plgFunkce.h"

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckFunkci(const std::vector<TplgUzivatelskaFunkce>& funkce) {
  if (funkce.empty() || !funkce[0].Text.empty())
    ChybaKatalogu("První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!", {});
  for (int i = 1; i < int(funkce.size()); ++i) {
    const std::string& t = funkce[i].Text;
    if (Prazdny(t)) ChybaKatalogu("Uživatelská funkce %d není definována - unita plgFunkce!", {i});
    if (!StejneBezVelikosti(t.substr(0, 16), "CREATE FUNCTION "))
      ChybaKatalogu("Uživatelská funkce %d nezačíná CREATE FUNCTION  - unita plgFunkce!", {i});
  }
}

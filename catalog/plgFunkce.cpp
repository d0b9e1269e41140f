/*
 * Checks that index 0 of the user functions is an empty placeholder and that later entries hold a
 * function script.
 */
#include "plgFunkce.h"

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalog.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckFunkci(const TplgKatalog& k) {
  if (k.Funkce.empty() || !k.Funkce[0].Text.empty())
    ChybaKatalogu("První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!", {});
  for (int i = 1; i < int(k.Funkce.size()); ++i) {
    const std::string& t = k.Funkce[i].Text;
    if (Prazdny(t)) ChybaKatalogu("Uživatelská funkce %d není definována - unita plgFunkce!", {i});
    // The 16 characters include the trailing space, and leading blanks or comments before CREATE
    // are refused.
    if (!StejneBezVelikosti(t.substr(0, 16), "CREATE FUNCTION "))
      ChybaKatalogu("Uživatelská funkce %d nezačíná CREATE FUNCTION  - unita plgFunkce!", {i});
  }
}

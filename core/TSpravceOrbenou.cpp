/*
 * Keeps the registered host interfaces in one list shared through SpravceOrbenou. Searches run
 * from the end, so the newest of several matching entries wins. Removing and setting actions match
 * the very interface pointer, while the lookups match the identity number, so another interface
 * with the same number finds the same entry.
 */
#include "TSpravceOrbenou.h"

#include <algorithm>

void TSpravceOrbenou::PridejOrbeno(const TOrbeno& H) {
  if (H) FSeznam.push_back({H, nullptr});
}

void TSpravceOrbenou::OdeberOrbeno(const TOrbeno& H) {
  auto it = std::find_if(FSeznam.rbegin(), FSeznam.rend(),
                         [&](const TJedenOrbeno& e) { return e.FOrbeno.get() == H.get(); });
  // std::next(it).base() is the forward iterator to the element that it refers to; it.base() would
  // erase the one after.
  if (H && it != FSeznam.rend()) FSeznam.erase(std::next(it).base());
}

void TSpravceOrbenou::NastavAkce(const TOrbeno& H, TplgAkcePrehledu* akce) {
  auto it = std::find_if(FSeznam.rbegin(), FSeznam.rend(),
                         [&](const TJedenOrbeno& e) { return e.FOrbeno.get() == H.get(); });
  if (H && it != FSeznam.rend()) it->FAkce = akce;
}

const TJedenOrbeno* TSpravceOrbenou::NajdiIdentitu(int identita) const {
  for (auto it = FSeznam.rbegin(); it != FSeznam.rend(); ++it)
    if (it->FOrbeno.Identita() == identita) return &*it;
  return nullptr;
}

TOrbeno TSpravceOrbenou::VratVlastnika(const TOrbeno& H) const {
  if (!H) return {};
  TOrbeno vlastnik = H.Vlastnik();
  if (!vlastnik) return {};
  if (const TJedenOrbeno* e = NajdiIdentitu(vlastnik.Identita())) return e->FOrbeno;
  return vlastnik;
}

TplgAkcePrehledu* TSpravceOrbenou::VratAkcePrehledu(const TOrbeno& H) const {
  if (!H) return nullptr;
  const TJedenOrbeno* e = NajdiIdentitu(H.Identita());
  return e ? e->FAkce : nullptr;
}

TSpravceOrbenou& SpravceOrbenou() {
  static TSpravceOrbenou s;
  return s;
}

// The inventories' action set (host browse of inventories): handling units on the correction location out
// of stock, the inventory quantities from the handling units, serial numbers and prices on the inventory's
// receipt and issue documents.
#pragma once
#include <string>

#include "plgAkce.h"

class TdmPlgVorkan_Inventury : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_Inventury(const TplgVytvoreniAkci& v);

  //! "Doplň výrobní čísla na příjem a výdej": one batch per marked inventory.
  void ActionDoplnVyrCisPrijVyd();
  //! "1. Deaktivace man. jed. (korekce)".
  void ActionZneaktivniKorekci();
  //! "2. Doplň inventurní množství" for the current inventory in the current warehouse.
  void ActionDoplnInvMnozstvi();

  //! The batch that fills the inventory `idInventury` from the active handling units of warehouse `sklad`
  //! (a Unicode literal).
  static std::string SqlInventurniMnozstvi(long long idInventury, const std::string& sklad);
  //! The batch that completes prices and serial numbers of the inventory's receipt and issue items.
  static std::string SqlVyrobniCislaPrijemVydej(long long idInventury);
};

// The production orders' action set (host browse of production orders): the packaging code of an order and
// the display of its handling units.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_Prikaz : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_Prikaz(const TplgVytvoreniAkci& v);

  //! "Přiřadit kód balení": a packaging definition chosen for the current order.
  void ActionPriraditBaleni();
  //! "Zobrazení man. jed.": the handling units of the current order.
  void ActionZobrazManJed();
};

// The actions of the host browse of storage locations: the retract-truck aisle code of many locations.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_Umisteni : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_Umisteni(const TplgVytvoreniAkci& v);

  //! "Hromadné nastavení kódu uličky retraku" for the marked locations, or the current one.
  void ActionHromNastKoduUlicky();
};

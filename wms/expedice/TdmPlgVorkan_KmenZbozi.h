// The actions of the host browse of the goods master: the flag "Nové WMS" of many goods at once.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_KmenZbozi : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_KmenZbozi(const TplgVytvoreniAkci& v);

  //! "Hromadná změna "Nové WMS"" for the marked goods.
  void ActionHromadnaZmena();
};

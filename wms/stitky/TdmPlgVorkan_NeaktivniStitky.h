// The actions of the plug-in's browse of inactive pallets: a series of empty pallet labels.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_NeaktivniStitky : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_NeaktivniStitky(const TplgVytvoreniAkci& v);

  //! "Generování paletových štítků": the asked number of new pallets, shown in the handling-unit browse.
  void ActionGenPaletStitku();
};

// The actions of the host browse of stock documents: release of an issue document for picking.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_DokZboVydej : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_DokZboVydej(const TplgVytvoreniAkci& v);

  //! "Uvolnit k vychystání": with a dispatch time and a dispatch ramp, then the picking requests anew.
  void ActionUvolnitKVychystani();
};

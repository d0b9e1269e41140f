// The inventory items' action set (host browse of inventory items): the book quantities from the virtual
// stock of production.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_PolozkyInventury : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_PolozkyInventury(const TplgVytvoreniAkci& v);

  //! "Naplnit virtuálním stavem skladu" over the marked items.
  void ActionNaplnitVS();
};

// The actions of the host browse of stock records: a new handling unit for goods already in stock.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_StavSkladu : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_StavSkladu(const TplgVytvoreniAkci& v);

  //! "Generování nové manipulační jednotky": a box of the stock record's goods, printed at once.
  void ActionGenNovouManJed();
};

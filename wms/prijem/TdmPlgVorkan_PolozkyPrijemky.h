// The actions of the host browse of goods-receipt items: a new batch packed into boxes, palletization, the
// completion of batches from the stock cards, and the removal of the handling units of items.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_PolozkyPrijemky : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_PolozkyPrijemky(const TplgVytvoreniAkci& v);

  void ActionNovaSarze();
  void ActionPaletizace();
  void ActionDoplnVyrCis();
  void ActionSmazatManJed();

 private:
  //! Creates "#tabtempuziv" when missing and fills "#Oznacene" with the marked rows (the current row when
  //! none is marked).
  void PripravOznacene();
  bool Realizovana(long long idPolozky) const;
};

// The relocation requests' action set: the new computation of a production warehouse's needs and the
// closing of requests.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_PozadNaPreskladDoVyroby : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_PozadNaPreskladDoVyroby(const TplgVytvoreniAkci& v);

  //! "Nový": a production warehouse chosen, its relocation-and-securing rows computed and shown.
  void ActionNovy();
  //! "Uzavření požadavku": the marked requests count as done with what was relocated.
  void ActionUzavreniPozadavku();
};

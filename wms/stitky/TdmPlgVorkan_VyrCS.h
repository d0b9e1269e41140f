// The actions of the host browse of serial and batch numbers: a box with its label for one number, and
// blocking or unblocking numbers for picking.
#pragma once
#include "plgAkce.h"

class TdmPlgVorkan_VyrCS : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_VyrCS(const TplgVytvoreniAkci& v);

  //! "Generování nového štítku": a box holding a quantity of the number's goods under its name, printed.
  void ActionGenerujStitek();
  //! "Blokování výrobních čísel" of the marked numbers.
  void ActionAktivuj();
  //! "Odblokování výrobních čísel" of the marked numbers.
  void ActionDeaktivuj();
};

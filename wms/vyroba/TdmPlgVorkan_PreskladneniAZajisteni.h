// The relocation-and-securing action set (the current login's rows): relocation requests generated from the
// marked rows, with or without a quantity of the user's.
#pragma once
#include <string>

#include "plgAkce.h"

class TdmPlgVorkan_PreskladneniAZajisteni : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_PreskladneniAZajisteni(const TplgVytvoreniAkci& v);

  //! "Generovat požadavek na přeskladnění": one request per component of the marked rows.
  void ActionGenerovatPozadavekPreskladneni();
  //! "Generovat požadavek s určením množství": one request of the entered quantity for the current row.
  void ActionGenerovatPozadavekPreskladneniMnozstvi();

  //! The batch of the generation over "#Oznacene".
  static std::string SqlGenerovani();
  //! The batch of the generation of `mnozstvi` (written with a full stop) for the row `id`.
  static std::string SqlGenerovaniMnozstvi(long long id, const std::string& mnozstvi);
};

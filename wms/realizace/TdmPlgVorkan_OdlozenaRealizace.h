// The realization queue's action set: the bulk realization by the server procedure, and the realization of
// the marked records one by one with a result list.
#pragma once
#include <string>

#include "plgAkce.h"

class TdmPlgVorkan_OdlozenaRealizace : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TdmPlgVorkan_OdlozenaRealizace(const TplgVytvoreniAkci& v);

  //! "Realizace nezpracovaných záznamů": the server procedure over the whole queue.
  void ActionOdlozenaRealizace();
  //! "Ruční realizace vybraných záznamů": each marked waiting record claimed and realized once.
  void ActionRealizovatRucne();

  //! The statement that realizes one claimed record and answers its error text (NULL when none).
  static std::string SqlRealizace(long long id, long long idDokZbo, long long idPohybManJedPrevod,
                                  int realizovatNavazDoklad);
};

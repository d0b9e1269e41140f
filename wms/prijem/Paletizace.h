// The palletization of a receipt without its window: the pallet list and the content list, what may be
// used in read-only mode, and the commands New, Add, Remove, Delete and Print with their statements.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "plgOrbeno.h"

namespace prijem {

//! One entry of either list: its text and the unit's ID (none for the unassigned boxes).
struct TPolozkaPalet {
  std::string Text;
  std::optional<long long> ID;
};

//! Which controls may be used.
struct TPovoleniPaletizace {
  bool Seznamy = true;
  bool Novy = true;
  bool Zrusit = true;
  bool Pridat = true;
  bool Odebrat = true;
  bool Tisk = true;
};

class TPaletizace {
 public:
  //! The first entry of the pallet list: the boxes of the receipt that stand on no pallet.
  static constexpr const char* kNepriazenaBaleni = "Nepřiřazená balení";
  //! The title of the host's multi-selection of boxes.
  static constexpr const char* kTitulekVyberu = "Manipulační jednotky 1. řádu";

  //! For the receipt of the item; reads the receipt and the pallet list.
  TPaletizace(TOrbeno H, long long idPolozky, bool realizovano);

  bool JenCteni() const { return FJenCteni; }
  TPovoleniPaletizace Povoleni() const;
  const std::vector<TPolozkaPalet>& Palety() const { return FPalety; }
  const std::vector<TPolozkaPalet>& Obsah() const { return FObsah; }
  long long IDDokladu() const { return FIDDokladu; }

  //! Reads the pallet list again.
  void NactiPalety();
  //! The content list of the selected pallet entries (indexes): empty unless exactly one is selected.
  void NactiObsah(const std::vector<int>& vybranePalety);

  //! Creates a pallet for the receipt and appends it to the pallet list.
  void Novy();
  //! Puts boxes chosen in the host's multi-selection onto the one selected pallet; reloads the contents.
  void Pridat(const std::vector<int>& vybranePalety);
  //! Takes the selected boxes of the content list off their pallet; reloads the contents.
  void Odebrat(const std::vector<int>& vybranePalety, const std::vector<int>& vybraneKrabice);
  //! Deletes the selected pallets that carry nothing (a message for each that does); reloads both lists.
  void Zrusit(const std::vector<int>& vybranePalety);
  //! Prints the selected pallets; the unassigned boxes open in the handling-unit browse for printing.
  void Tisk(const std::vector<int>& vybranePalety);

 private:
  //! The one selected entry when it is a real pallet.
  std::optional<long long> JedinaPaleta(const std::vector<int>& vybranePalety) const;
  //! The handling-unit browse of the module; fails when the module has not registered it.
  int PrehledManJed() const;

  TOrbeno FOrbeno;
  long long FIDPolozky;
  long long FIDDokladu = 0;
  bool FJenCteni;
  std::vector<TPolozkaPalet> FPalety;
  std::vector<TPolozkaPalet> FObsah;
};

}  // namespace prijem

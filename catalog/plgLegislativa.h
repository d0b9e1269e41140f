// The set of legislation codes for which a catalog record applies; an empty set applies everywhere.
#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>

class TplgMnozinaLegislativa {
 public:
  TplgMnozinaLegislativa() = default;
  //! The set of the listed codes.
  TplgMnozinaLegislativa(std::initializer_list<std::uint8_t> kody) {
    for (std::uint8_t k : kody) FKody.set(k);
  }
  //! True when no code is listed (the record applies to every legislation).
  bool Prazdna() const { return FKody.none(); }
  //! True when the code is listed.
  bool Obsahuje(std::uint8_t kod) const { return FKody.test(kod); }
  //! True when the record applies to the legislation `kod`: the set is empty or lists it.
  bool Plati(std::uint8_t kod) const { return Prazdna() || Obsahuje(kod); }
  friend bool operator==(const TplgMnozinaLegislativa&, const TplgMnozinaLegislativa&) = default;

 private:
  std::bitset<256> FKody;
};

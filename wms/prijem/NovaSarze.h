// What the new-batch action decides without a window: the checks of the entered values in their order, the
// name that makes a batch unique for its goods, and the quantity as the messages write it.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace prijem {

//! The values of the new-batch dialog; a number that could not be read is empty.
struct TNovaSarzeVstup {
  std::string CisloSarze;
  std::string SarzeDodavatele;
  std::optional<long long> PocetVBaleni;
  std::optional<double> Mnozstvi;
};

//! The message of the first check the values fail, empty when they pass: the batch name, the number of
//! boxes, the quantity per box, then the total against `zbyva` (what is left on a receipt item; no limit
//! without it).
std::string KontrolaNoveSarze(const TNovaSarzeVstup& v, const std::optional<double>& zbyva);

//! A batch of the goods as the server reads it: its name, and whether that name equals the new one.
struct TSarzeZbozi {
  std::string Nazev;
  bool Stejna = false;
};

//! The new name kept when no batch of the goods has it; otherwise the name, "/" and one more than the
//! greatest number after the last "/" of the other names that begin with it (letter case aside, as the server
//! compares names), "/1" when none has one.
std::string UnikatniNazevSarze(const std::string& nazev, const std::vector<TSarzeZbozi>& sarze);

//! The quantity with a full stop and without trailing zeros ("12.5", "40").
std::string MnozstviTextem(double mnozstvi);

}  // namespace prijem

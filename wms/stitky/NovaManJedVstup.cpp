#include "NovaManJedVstup.h"

#include <charconv>
#include <cmath>

#include "plgText.h"

namespace novamanjed {

std::optional<double> CisloZTextu(const std::string& text, const std::string& desetinny,
                                  const std::string& skupiny) {
  std::string t = Orizni(text);
  if (!skupiny.empty()) {
    t = NahradVse(t, skupiny, "");
    // A no-break space as group separator is often typed as an ordinary blank.
    if (skupiny == "\u00a0" || skupiny == "\u202f") t = NahradVse(t, " ", "");
  }
  if (!desetinny.empty() && desetinny != ".") {
    if (skupiny != "." && t.find(desetinny) != std::string::npos && t.find('.') != std::string::npos)
      return std::nullopt;
    t = NahradVse(t, desetinny, ".");
  }
  if (t.empty()) return std::nullopt;
  std::size_t zacatek = 0;
  if (t[0] == '+' || t[0] == '-') zacatek = 1;
  for (std::size_t i = zacatek; i < t.size(); ++i)
    if ((t[i] < '0' || t[i] > '9') && t[i] != '.') return std::nullopt;
  double v = 0;
  const char* od = t.data() + (t[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(od, t.data() + t.size(), v, std::chars_format::fixed);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string KontrolaMnozstvi(const std::optional<double>& mnozstvi) {
  return mnozstvi && *mnozstvi > 0 ? "" : "Množství musí být větší jak 0.";
}

}  // namespace novamanjed

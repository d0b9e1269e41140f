#include "plgOPluginu.h"

#include <QString>
#include <charconv>
#include <cmath>

#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgVerze.h"
#include "plgVerzeServeru.h"

namespace {

//! Characters od..od+pocet-1 of an ASCII text (the storage form); missing characters are left out.
std::string cast(const std::string& s, std::size_t od, std::size_t pocet) {
  // The test comes first because substr throws when the start lies beyond the end of the text.
  return od < s.size() ? s.substr(od, pocet) : std::string();
}

//! The text as an integer, or the default when it is not one.
int cislo(const std::string& s, int vychozi) {
  int v = 0;
  // The whole text must be a number: "07" gives 7, while "7a", " 7" or a value too large for int
  // gives the default.
  const auto [konec, chyba] = std::from_chars(s.data(), s.data() + s.size(), v);
  return (s.empty() || chyba != std::errc() || konec != s.data() + s.size()) ? vychozi : v;
}

// Goes through QString so that accented letters are raised as well.
std::string velkymi(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

}  // namespace

std::string TextInstalovaneVerze(const std::string& instalovana) {
  if (instalovana == "000000000000") return Hlaska(100);
  // The blocks are 2, 2, 4 and 4 characters: "020120150101" gives "2.1.2015.0101". The last two
  // stay text and so keep their leading zeros. An unreadable major counts as 1, an unreadable
  // minor as 0.
  return Format("%d.%d.%s.%s", {cislo(cast(instalovana, 0, 2), 1), cislo(cast(instalovana, 2, 2), 0),
                                cast(instalovana, 4, 4), cast(instalovana, 8, 4)});
}

std::vector<TRadekInfo> RadkyOPluginu(const TOrbeno& H, const TPluginKonfigBase& k,
                                      const std::string& instalovana, bool zmenyOK,
                                      const std::string& cestaPluginu) {
  const TplgVerze verzeOrbenou = H.VerzeOrbenou();
  const int verzeServeru = H.VerzeServeru();
  const auto varovani = [](bool nizsi) { return nizsi ? int(zrVarovani) : int(zrBezna); };
  const std::string minVerze = Format(Hlaska(55), {"Orbeno"});

  std::vector<TRadekInfo> r;
  r.push_back({"PLUGIN", "", zrNadpis});
  r.push_back({Hlaska(51), k.GetPluginVerejneJmeno()});
  r.push_back({Hlaska(53), TextVerze(5)});
  r.push_back({minVerze, TextVerze(k.FPluginMinimalniPozadovanaVerzeOrbenou, 4),
               varovani(verzeOrbenou < k.FPluginMinimalniPozadovanaVerzeOrbenou)});
  // Both sides are widened to long long, because comparing int with an unsigned 32-bit number
  // would turn a negative version into a large one.
  r.push_back({Hlaska(99), NazevVerzeServeru(k.FPluginMinimalniPozadovanaVerzeSQLServeru),
               varovani(static_cast<long long>(verzeServeru) <
                        static_cast<long long>(k.FPluginMinimalniPozadovanaVerzeSQLServeru))});
  if (instalovana == "000000000000")
    r.push_back({Hlaska(101), Hlaska(100)});
  else if (zmenyOK)
    r.push_back({Hlaska(101), Format("%s (%s)", {TextInstalovaneVerze(instalovana), Hlaska(1)})});
  else
    r.push_back({Hlaska(101), Format("%s (ERROR)", {TextInstalovaneVerze(instalovana)}), zrVarovani});

  // A default row serves as the blank line between sections.
  r.push_back({});
  r.push_back({velkymi(Hlaska(54)), "", zrNadpis});
  r.push_back({Hlaska(54), k.FPluginCopyrightVyrobce});
  r.push_back({Hlaska(119), k.PartnerIdentification()});

  r.push_back({});
  r.push_back({"PLUGIN (SYS)", "", zrNadpis});
  r.push_back({"ClassID", k.FPluginClass_ID.toString()});
  r.push_back({"SysName", k.FPluginSystemoveJmeno});
  r.push_back({"ClassName", k.FPluginClassName});
  r.push_back({Hlaska(114), k.FPluginIdentifikator.empty() ? Hlaska(115) : k.FPluginIdentifikator});
  r.push_back({Hlaska(102), cestaPluginu, zrCesta});

  r.push_back({});
  r.push_back({Hlaska(56), "", zrNadpis});
  // One decimal with a full stop, whatever the user's locale writes.
  const long desetiny = std::lround(double(VerzeJadraPluginu) * 10);
  const std::string jadro = std::to_string(desetiny / 10) + "." + std::to_string(desetiny % 10);
  r.push_back({Hlaska(53), TextVerze(VerzeJadraOPluginu, 5) + " / IObPlugin3 / " + jadro});
  r.push_back({minVerze, TextVerze(MinimalniVerzeOrbenouJadra, 4),
               varovani(verzeOrbenou < MinimalniVerzeOrbenouJadra)});
  return r;
}

std::string TextKopieRadku(const std::vector<TRadekInfo>& radky) {
  std::string s;
  // Each row is put after a line break, so the break before the first one is cut off at the end.
  // Rows A, 1 and B, 2 give "A", tab, "1", CR LF, "B", tab, "2"; a blank row leaves a lone tab,
  // and no rows give an empty text.
  for (const TRadekInfo& r : radky) s = Format("%s\r\n%s\t%s", {s, r.Nazev, r.Hodnota});
  return s.size() >= 2 ? s.substr(2) : std::string();
}

#include "plgVerze.h"

#include <QtGlobal>
#include <cctype>

#include "plgChyba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgVerzeServeru.h"

namespace {

// Two hexadecimal digits without the leading zero: 2 gives "2", 0x10 gives "10".
std::string DveCislice(unsigned v) {
  std::string s = Format("%.2x", {v & 0xFFu});
  if (s.size() == 2 && s[0] == '0') s.erase(0, 1);
  return s;
}

}  // namespace

std::string TextVerze(TplgVerze verze, int forma) {
  // For 0x020020170914 major is 2, minor is 0 and the date is "20170914", so form 4 gives
  // "2.0.2017.0914".
  const unsigned major = unsigned(verze >> 40) & 0xFF;
  const unsigned minor = unsigned(verze >> 32) & 0xFF;
  const std::string datum = Format("%.8x", {std::uint32_t(verze & 0xFFFFFFFFu)});
  switch (forma) {
    case 0:
      return DveCislice(major) + "." + DveCislice(minor);
    case 1:
      return DveCislice(major);
    case 2:
      return DveCislice(minor);
    case 3:
      return datum;
    case 4:
      return DveCislice(major) + "." + DveCislice(minor) + "." + datum.substr(0, 4) + "." + datum.substr(4);
    case 5:
      return TextVerze(verze, 4) + " - UNICODE" + " (g++ " __VERSION__ ", Qt " QT_VERSION_STR ")";
    case 6: {
      std::string s = Format("%.12x", {std::uint64_t(verze)});
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    }
    default:
      return {};
  }
}

bool JeVerzeNizsi(TplgVerze a, TplgVerze b) {
  if ((a >> 32) != (b >> 32)) return (a >> 32) < (b >> 32);
  return (a & 0xFFFFFFFFu) < (b & 0xFFFFFFFFu);
}

void KontrolaVerzi(const TOrbeno& H, const TPluginKonfigBase& k) {
  const long long minimumSql = k.FPluginMinimalniPozadovanaVerzeSQLServeru;
  // The server is checked first, so message 105 wins when both are too old.
  if (H.VerzeServeru() < minimumSql) throw EPlgChyba(Format(Hlaska(105), {NazevVerzeServeru(minimumSql)}));

  TplgVerze pozadovana = k.FPluginMinimalniPozadovanaVerzeOrbenou;
  // A configured 1.5 is raised to the core's 2.0.2015.0300, and message 8 then names the raised
  // version.
  if (JeVerzeNizsi(pozadovana, MinimalniVerzeOrbenouJadra)) pozadovana = MinimalniVerzeOrbenouJadra;
  if (JeVerzeNizsi(H.VerzeOrbenou(), pozadovana))
    throw EPlgChyba(Format(Hlaska(8), {TextVerze(pozadovana, 4)}));
}

void KontrolaVerzi(const TOrbeno& H) {
  KontrolaVerzi(H, Konfigurace());
}

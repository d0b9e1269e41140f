#include "plgPrehledyPluginu.h"

#include "plgChyba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgSqlLiteraly.h"
#include "plgText.h"

namespace {

std::string NaDvojiciRadku(const std::string& prvni, const std::string& zprava61) {
  return prvni + Format("\r\r\001%s\001", {zprava61});
}

}  // namespace

bool JePohledPluginu(std::string_view text) {
  return text.size() >= 4 && StejneBezVelikostiUnicode(text.substr(0, 4), "hvw_");
}

int CisloPrehleduPluginu(const TOrbeno& H, const std::string& jmenoView, const std::string& jmenoPrehledu) {
  if (!JePohledPluginu(jmenoView)) return 0;
  TObQuery q =
      H.OtevriSQL(Format("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=%s", {SqlNStr(jmenoView)}));
  if (q.Konec()) throw EPlgChyba(NaDvojiciRadku(Format(Hlaska(86), {jmenoView, jmenoPrehledu}), Hlaska(61)));
  return static_cast<int>(q.Hodnota(0).toInt64()) + plgPosunCislaPrehledu;
}

std::string NazevPrehleduZCisla(const TOrbeno& H, int cislo) {
  if (cislo < plgPosunCislaPrehledu) return {};
  const int vlastni = cislo - plgPosunCislaPrehledu;
  TObQuery q = H.OtevriSQL(Format("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=%d", {vlastni}));
  if (q.Konec()) throw EPlgChyba(NaDvojiciRadku(Format(Hlaska(87), {std::to_string(vlastni)}), Hlaska(61)));
  return q.Hodnota(0).toUtf8();
}

#include "plgManJed.h"

#include "plgSqlLiteraly.h"

namespace manjed {

std::string SqlCisloPrehledu(const std::string& view) {
  return "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=" + SqlNStr(view) +
         "), 0)";
}

int CisloPrehledu(const TOrbeno& H, const std::string& view) {
  TObQuery q = H.OtevriSQL(SqlCisloPrehledu(view));
  if (q.Konec()) return 0;
  const Variant v = q.Hodnota(0);
  return v.isNullOrEmpty() ? 0 : static_cast<int>(v.toInt64());
}

}  // namespace manjed

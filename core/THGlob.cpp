#include "THGlob.h"

namespace {

int Cislo(const TObQuery& q, const char* sloupec) {
  const Variant v = q.HodnotaJmenem(sloupec);
  return v.isNullOrEmpty() ? 0 : static_cast<int>(v.toInt64());
}

}  // namespace

void THGlob::NactiHGlob(const TOrbeno& H) {
  if (FNacteno) return;
  TObQuery q = H.OtevriSQL("SELECT * FROM TabHGlob");
  // Without the row nothing is known; the settings stay unloaded and the lookups use trimmed text.
  if (q.Konec()) return;
  DelkaPoziceKV = Cislo(q, "DelkaPoziceKV");
  ZarovnaniPoziceKV = Cislo(q, "ZarovnaniPoziceKV");
  DelkaRegCislaZbozi = Cislo(q, "DelkaRegCislaZbozi");
  ZarovnaniRegCislaZbozi = Cislo(q, "ZarovnaniRegCislaZbozi");
  // Older hosts lack this column.
  if (q.NajdiSloupec("ZarovnaniOperaceTechPos") >= 0)
    ZarovnaniOperaceTechPos = Cislo(q, "ZarovnaniOperaceTechPos");
  FNacteno = true;
}

THGlob& HGlob() {
  static THGlob g;
  return g;
}

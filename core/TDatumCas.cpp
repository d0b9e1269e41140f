#include "TDatumCas.h"

#include <chrono>
#include <cmath>

namespace {
constexpr long long MsZaDen = 86400000LL;
}  // namespace

TDatumCas RozlozDatumCas(com::DateTime d) {
  // The integral part counts days (also before 1899-12-30); the fraction is the time of that day.
  double den = std::trunc(d.value);
  long long ms = std::llround(std::fabs(d.value - den) * double(MsZaDen));
  if (ms >= MsZaDen) {
    // A time that rounds to midnight belongs to the next calendar day, also before 1899-12-30,
    // where the fraction still counts forward from the day's start.
    ms -= MsZaDen;
    den += 1;
  }
  using namespace std::chrono;
  const year_month_day ymd{sys_days{year{1899} / December / 30} + days{static_cast<long long>(den)}};
  TDatumCas r;
  r.Rok = int(ymd.year());
  r.Mesic = int(unsigned(ymd.month()));
  r.Den = int(unsigned(ymd.day()));
  r.Hodina = int(ms / 3600000);
  r.Minuta = int(ms / 60000 % 60);
  r.Sekunda = int(ms / 1000 % 60);
  r.Milisekunda = int(ms % 1000);
  return r;
}

com::DateTime SlozDatumCas(const TDatumCas& d) {
  using namespace std::chrono;
  const sys_days den{year{d.Rok} / month{unsigned(d.Mesic)} / day{unsigned(d.Den)}};
  const long long dny = (den - sys_days{year{1899} / December / 30}).count();
  const double cas =
      double(((d.Hodina * 60LL + d.Minuta) * 60 + d.Sekunda) * 1000 + d.Milisekunda) / double(MsZaDen);
  return com::DateTime{dny < 0 ? double(dny) - cas : double(dny) + cas};
}

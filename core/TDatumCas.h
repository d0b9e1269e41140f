// Date-times of the host (days since 1899-12-30, the time of day as the fraction) taken apart and composed.
#pragma once
#include "com/Variant.h"

//! A date-time taken apart; `RozlozDatumCas` rounds to whole milliseconds.
struct TDatumCas {
  int Rok = 1899, Mesic = 12, Den = 30, Hodina = 0, Minuta = 0, Sekunda = 0, Milisekunda = 0;
};
//! Splits a date-time (days since 1899-12-30, the time as the fraction) into its parts.
TDatumCas RozlozDatumCas(com::DateTime d);
//! The date-time of the given parts.
com::DateTime SlozDatumCas(const TDatumCas& d);

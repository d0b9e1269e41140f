// The cached host-wide code-format settings: one row of the host table TabHGlob, read once.
#pragma once
#include "plgOrbeno.h"

//! How typed code text is normalised before it is looked up (lookup binding).
enum TZarovnani : int { zrNic, zrTrimOnly, zrNumber, zrPoziceKVazby, zrOperace, zrRegCis, zrByte };

class THGlob {
 public:
  //! Set once the row has been read.
  bool FNacteno = false;
  //! Length of position codes.
  int DelkaPoziceKV = 0;
  //! Alignment of position codes: 1 blanks on the left, 2 zeros on the left.
  int ZarovnaniPoziceKV = 0;
  //! Length of goods registration numbers.
  int DelkaRegCislaZbozi = 0;
  //! Alignment of registration numbers: 2 zeros on the left, 3 zeros on the right.
  int ZarovnaniRegCislaZbozi = 0;
  //! Alignment of technological operation numbers: 1 zeros, else blanks; 0 when the host lacks the column.
  int ZarovnaniOperaceTechPos = 0;

  //! Reads the settings through the host unless they are loaded already.
  void NactiHGlob(const TOrbeno& H);
};

//! The library's one cache of the host settings.
THGlob& HGlob();

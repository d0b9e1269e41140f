// A review of the installer's batches that needs no form, for driving the installer without windows (the
// installer's tests): silent mode confirms every batch, otherwise the host's yes/no question decides. The
// installation command itself reviews in the review form (TsqAlterForm.h).
#pragma once
#include <string>

#include "plgOrbeno.h"
#include "plgRevize.h"

class TRevizeHostitel : public IRevizeSkriptu {
 public:
  TRevizeHostitel(const TOrbeno& H, bool ticha) : FOrbeno(H), FTicha(ticha) {}
  //! Silent: true. Otherwise the host's question with the batch; true only for "yes".
  bool Potvrd(TRevize& revize) override;

 private:
  TOrbeno FOrbeno;
  bool FTicha;
};

//! The question for a batch: its text (or message 36), the change lines of its trees, and message 40.
std::string TextDotazuRevize(const TRevize& revize);

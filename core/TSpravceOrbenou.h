// The registry of live host interfaces and the action set that works with each.
#pragma once
#include <cstddef>
#include <vector>

#include "plgOrbeno.h"

//! An action set of a browse (the browse action framework defines it).
class TplgAkcePrehledu;

//! One registered host interface.
struct TJedenOrbeno {
  //! The host interface; the entry holds a reference to it.
  TOrbeno FOrbeno;
  //! The action set currently working with it, or none.
  TplgAkcePrehledu* FAkce = nullptr;
};

class TSpravceOrbenou {
 public:
  //! Appends an entry for a non-null interface.
  void PridejOrbeno(const TOrbeno& H);
  //! Removes the last entry holding this very interface.
  void OdeberOrbeno(const TOrbeno& H);
  //! Sets the action set of the last entry holding this very interface.
  void NastavAkce(const TOrbeno& H, TplgAkcePrehledu* akce);
  //! The registered interface of the same browse as the host's owner of H, else that owner; null for none.
  TOrbeno VratVlastnika(const TOrbeno& H) const;
  //! The action set of the last entry whose browse (host identity number) is that of H.
  TplgAkcePrehledu* VratAkcePrehledu(const TOrbeno& H) const;
  //! The number of entries.
  std::size_t Pocet() const { return FSeznam.size(); }

 private:
  //! The last entry (searching backwards) whose interface has this identity number, or null.
  const TJedenOrbeno* NajdiIdentitu(int identita) const;
  std::vector<TJedenOrbeno> FSeznam;
};

//! The library's registry.
TSpravceOrbenou& SpravceOrbenou();

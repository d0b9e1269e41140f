// The script review: what a batch of generated statements looks like to the person who confirms it, and
// running the confirmed script through the host. The review form shows it; tests answer it directly.
#pragma once
#include <string>
#include <vector>

#include "plgOrbeno.h"
#include "plgSberZmen.h"

//! One batch offered for review.
struct TRevize {
  //! The upper label; empty for message 36 "Byla detekována změna struktury.".
  std::string Text;
  //! The table change tree (tables → objects → change lines).
  std::vector<TZmenyTabulky> Tabulky;
  //! The group list (programmable objects, registration groups with their markers).
  std::vector<TZmenySkupiny> Skupiny;
  //! The statements in execution order.
  std::vector<std::string> Skript;
  //! Change lines the person unchecked: their statements are left out of the run.
  std::vector<const TZmena*> Odskrtnute;
  //! The registrations in the host's tables that every installation writes again (external attributes,
  //! browses, actions and the rest): they run also when nothing differs, so they are counted apart.
  bool Registrace = false;
};

//! Shows a batch and says whether to run it.
class IRevizeSkriptu {
 public:
  virtual ~IRevizeSkriptu() = default;
  //! True when the person confirmed the batch; they may fill `Odskrtnute`.
  virtual bool Potvrd(TRevize& revize) = 0;
  //! Shows the batch and runs it when confirmed: by default `Potvrd`, then the statements one by one through
  //! the host, a host error stopping at that statement and propagating. A review form runs the statements
  //! itself. False when the batch was not run completely.
  virtual bool Proved(const TOrbeno& H, TRevize& davka);
};

//! The review of one collector: its trees and script.
TRevize RevizeZTx(const TSberZmen& tx, const std::string& text = {});

//! The statements that run: the script without the first equal occurrence of each statement of each unchecked
//! line.
std::vector<std::string> SkriptKeSpusteni(const TRevize& revize);
//! Shows the batch and, when confirmed, runs it (the review's `Proved`). False when it did not run
//! completely.
bool ProverASpust(const TOrbeno& H, IRevizeSkriptu& revize, TRevize& davka);

// Comparison helpers of the synchronizers: expressions as the server stores them, column type texts,
// constraint names, and the merge of two sorted lists.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "plgKatalogText.h"

//! Equal expressions, database text first. Below server major version 9 equal without regard to case; from 9
//! on the style argument 0 of CONVERT is dropped from both texts (servers store it as ",0)", as ",(0))" or
//! not at all), then blanks, parentheses and square brackets, and the rest compared without regard to case.
bool VyrazyShodne(const std::string& databaze, const std::string& definice, int verzeServeru);

//! "NVARCHAR(30) NOT NULL", "NUMERIC(19,6) NULL", "INT IDENTITY(1,1) NOT NULL".
std::string TextTypuSloupce(const std::string& typ, const std::string& identita, const std::string& delka,
                            const std::string& presnost, const std::string& meritko, bool null);

//! The parts of a generated constraint name: prefix "__" table ["__" column]...
struct TJmenoOmezeni {
  std::string Prefix;
  std::string Tabulka;
  std::string Atributy;  //!< comma-separated
};
TJmenoOmezeni RozeberJmenoOmezeni(const std::string& jmeno);

/// Pairs a definition list with a database list, both sorted by name: matching entries advance together; a
/// database entry found later in the definitions makes the ones before it missing; a definition found later
/// in the database makes the ones before it superfluous; otherwise one of each. Remaining entries are missing
/// or superfluous. `shoda` only tells a match; `spoj` handles each matched pair (and may record changes).
void SlucSerazene(std::size_t pocetL, std::size_t pocetD,
                  const std::function<bool(std::size_t, std::size_t)>& shoda,
                  const std::function<void(std::size_t, std::size_t)>& spoj,
                  const std::function<void(std::size_t)>& chybi,
                  const std::function<void(std::size_t)>& prebyva);

// The synchronizers compare names with the catalog's own case rules.
using plg_katalog::StejneBezVelikosti;
using plg_katalog::Velka;

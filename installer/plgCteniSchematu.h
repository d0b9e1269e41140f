// The schema readers of the tables: which installable tables exist, their columns, keys, defaults,
// checks, foreign keys and indexes, as the server's system catalog reports them.
#pragma once
#include <string>
#include <vector>

#include "plgKatalog.h"
#include "plgKontext.h"
#include "plgSchema.h"

//! What the column walk hands its rows to: the column comparison of the phase.
class IPorovnaniSloupcu {
 public:
  virtual ~IPorovnaniSloupcu() = default;
  //! Flushes the attributes of the previous table that the database lacks and starts the next (tZadna: none).
  virtual void SetTabulka(TplgTabulka tabulka) = 0;
  //! Compares one database column with the current table's definition.
  virtual void Kontrola(const std::string& sloupec, const std::string& typ, bool identita, bool null,
                        const std::string& delka, const std::string& presnost, const std::string& meritko,
                        const std::string& pocitany, bool jePocitany) = 0;
};

//! Removes from FSLTabs every table the database under test has; what remains are the missing tables.
void VyradExistujiciTabulky(TKontextInstalace& k);
//! Walks the regular and computed columns of the installable tables and hands them to the comparison
//! table by table (SetTabulka, then Kontrola per column; SetTabulka(tZadna) at the end).
void CtiSloupce(TKontextInstalace& k, IPorovnaniSloupcu& porovnani);
//! Primary and unique keys, defaults and checks, foreign keys, and non-unique indexes of the installable
//! tables.
std::vector<TPomConstraint> CtiKlice(TKontextInstalace& k);
std::vector<TPomConstraint> CtiDefaultyAChecky(TKontextInstalace& k);
std::vector<TPomConstraintFK> CtiCiziKlice(TKontextInstalace& k);
std::vector<TIndexKontrola> CtiIndexy(TKontextInstalace& k);
//! The indexes and constraints that use columns of one table, foreign keys of other tables referencing it
//! included, each with its columns in key order.
std::vector<TZavislyObjekt> CtiZavisleObjekty(const TOrbeno& H, const std::string& tabulka);
//! The constraints of the given names that the database holds, each with the table it belongs to.
std::vector<std::pair<std::string, std::string>> CtiVlastnikyOmezeni(const TOrbeno& H,
                                                                     const std::vector<std::string>& jmena);
//! The rows of a table where the column holds a value that `podminka` (an SQL condition) selects.
int PocetRadku(const TOrbeno& H, const std::string& tabulka, const std::string& podminka);

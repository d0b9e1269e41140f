// One installation phase: its change collector together with the synchronizers' steps that record into it,
// and the review that ends the phase.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "plgKatalog.h"
#include "plgOrbeno.h"
#include "plgSberZmen.h"
#include "plgSchema.h"

struct TKontextInstalace;
class IRevizeSkriptu;

//! The synchronizers' comparisons are called on the phase and record into its collector; their logic lives
//! with the table, constraint and programmable-object synchronizers, which know the collector only.
class Tx : public TSberZmen {
 public:
  explicit Tx(const TOrbeno& H);
  //! A phase of an installation: host, catalog and databases come from the context.
  explicit Tx(TKontextInstalace& k);
  ~Tx() override;

  // ---- The synchronizers' steps, recording into the phase's collector. ----

  //! Flushes the attributes of the previous table that the database lacks and starts the next (tZadna: none).
  void SetTabulka(TplgTabulka tabulka);
  //! Compares one database column with the current table's definition.
  void Kontrola(const std::string& sloupec, const std::string& typ, bool identita, bool null,
                const std::string& delka, const std::string& presnost, const std::string& meritko,
                const std::string& pocitany, bool jePocitany);
  //! Steps 5, 6, 7 and 9 with the reader's database lists.
  void KontrolujOmezeni_PK_UQ(const std::vector<TPomConstraint>& databaze);
  void KontrolujDefaultyChecky(const std::vector<TPomConstraint>& databaze);
  void KontrolujOmezeni_FK(const std::vector<TPomConstraintFK>& databaze);
  void KontrolujIndex(const std::vector<TIndexKontrola>& databaze);
  //! Steps 11, 12 and 8.
  void KontrolujUlozeneProcedury(const std::vector<TObjektVDB>& databaze,
                                 const std::vector<TObjektVDB>& zdroj);
  void KontrolujUzivatelskeFunkce(const std::vector<TObjektVDB>& databaze,
                                  const std::vector<TObjektVDB>& zdroj);
  void KontrolujTriggers(const std::vector<TObjektVDB>& databaze);

  const TSynchronizaceTabulek& SynchronizaceTabulek() const override { return *FSynchronizaceTabulek; }
  TSynchronizaceTabulek& SynchronizaceTabulek() override { return *FSynchronizaceTabulek; }

  //! Ends the phase: true when nothing was collected, else shows the review and runs the script when
  //! confirmed.
  bool Konec(IRevizeSkriptu& revize);

 private:
  std::unique_ptr<TSynchronizaceTabulek> FSynchronizaceTabulek;
};

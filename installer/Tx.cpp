#include "Tx.h"

#include "plgOmezeniSync.h"
#include "plgRevize.h"
#include "plgTabulkySync.h"
#include "plgUProcSync.h"

Tx::Tx(const TOrbeno& H)
    : TSberZmen(H), FSynchronizaceTabulek(std::make_unique<TSynchronizaceTabulek>(*this)) {}

Tx::Tx(TKontextInstalace& k)
    : TSberZmen(k), FSynchronizaceTabulek(std::make_unique<TSynchronizaceTabulek>(*this)) {}

// Defined here because the header only declares TSynchronizaceTabulek, and unique_ptr needs the
// full type to delete it.
Tx::~Tx() = default;

// The synchronizers hold the logic; their functions of the same names take the collector they record into.

void Tx::SetTabulka(TplgTabulka tabulka) {
  FSynchronizaceTabulek->SetTabulka(tabulka);
}

void Tx::Kontrola(const std::string& sloupec, const std::string& typ, bool identita, bool null,
                  const std::string& delka, const std::string& presnost, const std::string& meritko,
                  const std::string& pocitany, bool jePocitany) {
  FSynchronizaceTabulek->Kontrola(sloupec, typ, identita, null, delka, presnost, meritko, pocitany,
                                  jePocitany);
}

// The leading :: here and in the methods below selects the free function; the member of the same
// name would hide it.
void Tx::KontrolujOmezeni_PK_UQ(const std::vector<TPomConstraint>& databaze) {
  ::KontrolujOmezeni_PK_UQ(*this, databaze);
}

void Tx::KontrolujDefaultyChecky(const std::vector<TPomConstraint>& databaze) {
  ::KontrolujDefaultyChecky(*this, databaze);
}

void Tx::KontrolujOmezeni_FK(const std::vector<TPomConstraintFK>& databaze) {
  ::KontrolujOmezeni_FK(*this, databaze);
}

void Tx::KontrolujIndex(const std::vector<TIndexKontrola>& databaze) {
  ::KontrolujIndex(*this, databaze);
}

void Tx::KontrolujUlozeneProcedury(const std::vector<TObjektVDB>& databaze,
                                   const std::vector<TObjektVDB>& zdroj) {
  ::KontrolujUlozeneProcedury(*this, databaze, zdroj);
}

void Tx::KontrolujUzivatelskeFunkce(const std::vector<TObjektVDB>& databaze,
                                    const std::vector<TObjektVDB>& zdroj) {
  ::KontrolujUzivatelskeFunkce(*this, databaze, zdroj);
}

void Tx::KontrolujTriggers(const std::vector<TObjektVDB>& databaze) {
  ::KontrolujTriggers(*this, databaze);
}

bool Tx::Konec(IRevizeSkriptu& revize) {
  if (XSL().empty()) return true;
  TRevize r = RevizeZTx(*this);
  return ProverASpust(Orbeno(), revize, r);
}

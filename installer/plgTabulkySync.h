// The table synchronizer: the constraint expansion, the missing tables (step 3) and the columns (step 4),
// with the drops of what stands in the way of a column's change and the rows whose values a change would
// destroy.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "plgCteniSchematu.h"
#include "plgKatalog.h"
#include "plgKontext.h"
#include "plgRevize.h"
#include "plgSberZmen.h"
#include "plgSchema.h"

//! Before the first step: every table definition's constraint list is completed and named, once per table.
void RozvinConstraints(TplgKatalog& k);
//! Step 3: creates the missing tables after their own review; false when it was declined.
bool KrokChybejiciTabulky(TKontextInstalace& k, IRevizeSkriptu& revize);
//! Step 4: reads the columns of the database under test and records their differences in the phase's
//! collector.
void KrokSloupce(TKontextInstalace& k, TSberZmen& tx);

//! The CREATE TABLE statement of a table definition (after the constraint expansion), or the comment
//! "/* TABULKA č.%d NENI DEFINOVANA */" for an identifier without a definition.
std::string SkriptCreateTable(const TplgKatalog& katalog, TplgTabulka tabulka);
//! The statement that adds a regular column (with its default, or a temporary one for NOT NULL columns).
std::string SkriptPridejSloupec(TSberZmen& tx, const std::string& tabulka, const TplgAtributTabulky& atribut);

//! The column comparison of one phase, recording into its collector: the table whose columns are compared,
//! and the indexes, constraints and computed columns that a column's change or drop drops first and creates
//! again afterwards.
class TSynchronizaceTabulek : public IPorovnaniSloupcu {
 public:
  explicit TSynchronizaceTabulek(TSberZmen& tx) : FTx(tx) {}

  //! Flushes the attributes of the previous table that the database lacks and starts the next (tZadna: none).
  void SetTabulka(TplgTabulka tabulka) override;
  //! Compares one database column with the current table's definition.
  void Kontrola(const std::string& sloupec, const std::string& typ, bool identita, bool null,
                const std::string& delka, const std::string& presnost, const std::string& meritko,
                const std::string& pocitany, bool jePocitany) override;

  //! True when a column's change or drop already drops the object (table and name, without regard to case),
  //! and when it creates it again from the catalog; the constraint and index steps leave such objects alone.
  bool OdstranenSekvenci(const std::string& tabulka, const std::string& jmeno) const;
  bool ObnovenZKatalogu(const std::string& tabulka, const std::string& jmeno) const;
  bool ObnovenJakBylo(const std::string& tabulka, const std::string& jmeno) const;
  //! True when the phase adds a column to the table (which its constraints may then use).
  bool PridavaSloupce(const std::string& tabulka) const;

  //! The statements that give the table the clustered primary key `klic` of the catalog (one that declares no
  //! clustered index of its own), or none when it has it: a key the database holds nonclustered is dropped
  //! and added again, with what stands in the way; a clustered index of the table comes back nonclustered,
  //! and the foreign keys onto the key come back after it. `chybi`: the key is missing, and these statements
  //! add it (none when nothing stands in the way of a plain addition).
  std::vector<std::string> ObnovaClusteringu(const std::string& tabulka, const std::string& klic, bool chybi);

 private:
  struct TSekvence {
    std::vector<std::string> Pred, Po, PoCiziKlice;
  };
  //! Every index and constraint of the table, foreign keys onto it included, as read once in this phase.
  const std::vector<TZavislyObjekt>& Objekty(const std::string& tabulka);
  //! The indexes and constraints of the table that use the column and are not dropped yet.
  std::vector<TZavislyObjekt> Zavisle(const std::string& tabulka, const std::string& sloupec);
  //! Drops of the objects that use columns of `tabulka`, and the statements that create them again afterwards
  //! when `obnovit`: from the catalog where it defines them; other indexes, and foreign keys of tables the
  //! catalog does not manage, as they were; the rest stays dropped. A computed column among them takes what
  //! uses it along.
  TSekvence Sekvence(const std::string& tabulka, const std::vector<TZavislyObjekt>& objekty, bool obnovit);
  //! How many rows would lose their values; 0 when the change loses nothing.
  int RadkySHodnotami(const std::string& tabulka, const std::string& podminka);

  TSberZmen& FTx;
  //! Identifier of the table whose columns are compared, and the attributes met in the database.
  TplgTabulka FTabulka = tZadna;
  std::vector<bool> FPole;
  //! Foreign keys of the catalog that a column's change dropped, created again once every table has its
  //! columns and keys.
  struct TOdlozene {
    TSberZmen::TMistoZmeny Misto;
    std::vector<std::string> Prikazy;
  };
  std::vector<TOdlozene> FOdlozeneCiziKlice;
  //! A column's change that objects stand in the way of: its line, and the unit made of it once the table's
  //! columns are complete.
  struct TJednotka {
    TSberZmen::TMistoZmeny Misto;
    std::string Tabulka;
    std::vector<TZavislyObjekt> Objekty;
    std::string Zmena;
  };
  std::vector<TJednotka> FJednotky;
  //! Objects ("TABLE.NAME") that a drop of the phase leaves gone where the changes' units run: dropped before
  //! everything and not created again, or created again only after every table (foreign keys).
  std::vector<std::string> FPryc;
  std::vector<std::pair<std::string, std::vector<TZavislyObjekt>>> FZavislosti;
  std::vector<std::string> FOdstranene, FObnoveneZKatalogu, FObnoveneJakByly;
  //! Tables (upper case) the phase adds columns to.
  std::vector<std::string> FTabulkySNovymiSloupci;
  //! Computed columns that a change of a column they use drops (and adds again when the catalog has them).
  std::vector<std::string> FSloupceVSekvenci;
};

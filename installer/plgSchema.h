// Holders of what the schema readers found in the database.
#pragma once
#include <string>
#include <vector>

//! A key, default or check constraint in the database (the name is the list's key).
struct TPomConstraint {
  std::string Jmeno;
  //! Expression as the server stores it; empty for key constraints.
  std::string FVyraz;
  //! 1 when the constraint is disabled.
  int FBlokovano = 0;
  //! The owning table.
  std::string FVlastniTabulka;
};

//! A foreign key in the database.
struct TPomConstraintFK {
  std::string Jmeno;
  //! Referenced table and its columns (comma-separated without blanks).
  std::string FTabulka;
  std::string FAtributy;
  int FBlokovano = 0;
  std::string FVlastniTabulka;
};

//! A non-unique index in the database, keyed by its table.
struct TIndexKontrola {
  std::string Tabulka;
  std::string Jmeno;
  //! Comma-separated column list in position order.
  std::string Atributy;
  bool Clustered = false;
};

//! A programmable object (procedure, function, trigger) as a text split into lines, keyed by its extracted
//! name.
struct TObjektVDB {
  std::string Klic;
  std::vector<std::string> Radky;
  //! Triggers: 1 disabled, 0 enabled (the value attached to the first line).
  int Vypnuto = 0;
  //! Procedures and functions in the database: PUBLIC holds the right that "GRANT ALL" gives it (an entry
  //! not read from the database counts as granted).
  bool PravaPublic = true;
  //! Where "dbo." goes into the text when the name lacked the owner (npos when it did not).
  std::size_t PoziceJmena = std::string::npos;
};

//! An index or constraint that uses columns of a table: what has to go before such a column can be dropped or
//! changed, and what comes back after it.
struct TZavislyObjekt {
  //! "IX" index, "PK", "UQ" keys, "D" default, "C" check, "F" foreign key of the table, "R" foreign key of
  //! another table that references this one.
  std::string Druh;
  std::string Jmeno;
  //! The table that owns the object (for "R" the referencing table).
  std::string Tabulka;
  //! The columns of the table read that the object uses, in key order (empty for a check).
  std::vector<std::string> Sloupce;
  //! A check's or a computed column's expression as the server stores it.
  std::string Vyraz;
  //! For "R": the columns of the referencing table, in key order.
  std::vector<std::string> CiziSloupce;
  bool Clustered = false;
  bool Unique = false;
};

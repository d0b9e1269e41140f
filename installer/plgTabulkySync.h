// Statements of the table synchronizer that tests and the review check on their own.
#pragma once
#include <string>

#include "Tx.h"
#include "plgKatalog.h"

//! The CREATE TABLE statement of a table definition (after the constraint expansion), or the comment
//! "/* TABULKA č.%d NENI DEFINOVANA */" for an identifier without a definition.
std::string SkriptCreateTable(const TplgKatalog& katalog, TplgTabulka tabulka);
//! The statement that adds a regular column (with its default, or a temporary one for NOT NULL columns).
std::string SkriptPridejSloupec(Tx& tx, const std::string& tabulka, const TplgAtributTabulky& atribut);

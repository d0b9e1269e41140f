// Statements that belong together and must happen whole or not at all: an object's creation with the
// statements that complete it (its rights, the script run after a new table), sent as one batch in one
// transaction.
#pragma once
#include <string>
#include <vector>

//! The statements in one transaction that any error rolls back whole: "SET XACT_ABORT ON", "BEGIN
//! TRANSACTION", the statements, "COMMIT TRANSACTION", then "SET XACT_ABORT OFF" to leave the connection
//! with the server's default.
std::string SkriptJakoCelek(const std::vector<std::string>& prikazy);
//! A statement that must begin its own batch (CREATE PROCEDURE, CREATE FUNCTION, a script of its own):
//! "EXEC(%s)" with the statement as a Unicode literal, so that it can stand inside a larger batch.
std::string SkriptVlastniDavka(const std::string& prikaz);

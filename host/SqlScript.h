// orbeno-host sql: a T-SQL script split into batches at its GO lines, each batch run on the database as one
// host batch, its result sets printed as aligned tables (or JSON Lines), its messages and errors with their
// numbers and lines.
#pragma once
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Database.h"
#include "Transcript.h"

namespace host {

//! A script that cannot be run as it stands: a GO line with a count that is no number from 1.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptBatch {
  //! The batch as the script holds it, its own line ends kept.
  std::string text;
  //! The line of the script (from 1) the batch begins on.
  int line = 1;
  //! How many times it runs: the count of its GO line ("GO 3"), else 1.
  long count = 1;
};

//! The script's text as UTF-8: a UTF-8 byte order mark is dropped, a UTF-16 text (with its mark) decoded.
std::string decodeScript(const std::string& bytes);

//! The batches of a script, split at the lines that hold only GO (without regard to case, blanks around it,
//! optionally a count: "GO 3"), as the server's script tools split them. A batch of blanks alone is left out;
//! the text after the last GO is the last batch. Throws ScriptError naming the line of a bad count.
std::vector<ScriptBatch> splitScript(const std::string& script);

//! A result set as an aligned table: the column names, a rule, one line per row (NULL for null, numbers on
//! the right, control characters written as \r, \n, \t or \xNN and a backslash as \\), then "(N rows)".
std::string formatResultSet(const ResultSet& rs);

struct ScriptRun {
  //! The script's name in the lines that tell where an error is ("-" for standard input).
  std::string name = "-";
  //! JSON Lines instead of tables: one object per result set, message and error.
  bool json = false;
  //! Goes on after a batch that fails (the run still ends with 1).
  bool keepGoing = false;
};

//! Runs the batches one after another on `db`, each as one batch, printing what each gives to `out` and its
//! error to `err` (in JSON Lines mode errors go to `out` as well, and a line to `err`). Every batch and what
//! it gave is recorded in `transcript` (op "sql"). Returns 0 when every batch ran, 1 after the first batch
//! that failed (after the last one with `keepGoing`).
int runScript(Database& db, const std::vector<ScriptBatch>& batches, const ScriptRun& how, std::ostream& out,
              std::ostream& err, Transcript& transcript);

}  // namespace host

// The host's database as the host substitute sees it: one batch of T-SQL in, result sets or an SQL error out.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/Variant.h"

namespace host {

//! An error as SQL Server reports it: number, severity and text.
class SqlError : public std::runtime_error {
 public:
  SqlError(int number, int severity, const std::string& text, int line = 0)
      : std::runtime_error(text), number_(number), severity_(severity), line_(line) {}
  int number() const { return number_; }
  int severity() const { return severity_; }
  //! The line of the batch (from 1) the server names for the error; 0 when it names none.
  int line() const { return line_; }
  void setLine(int line) { line_ = line; }

 private:
  int number_;
  int severity_;
  int line_;
};

//! A message of a batch that is no error: PRINT, RAISERROR of severity 10 or less, a note of the server.
struct DatabaseMessage {
  int number = 0;
  int severity = 0;
  std::string text;
  //! The line of the batch (from 1) the server names; 0 when it names none.
  int line = 0;
  //! How many of the batch's result sets came before it.
  std::size_t afterResultSets = 0;
};

struct ResultSet {
  std::vector<std::string> columns;
  std::vector<std::vector<com::Variant>> rows;
};

struct BatchResult {
  std::vector<ResultSet> resultSets;
  //! False when the backend ran the batch without understanding it (recorded as such).
  bool understood = true;
  //! The messages that are no errors, in the order the server sent them (where the backend reports them).
  std::vector<DatabaseMessage> messages = {};
};

//! What the host knows of the user and the installation, which a backend may answer queries from.
struct DatabaseEnvironment {
  std::string login = "orbeno";
  //! The user's languages (TabUziv.Jazyk, Jazyk2); none: the user has no row.
  bool hasLanguages = false;
  int language = 1;
  int language2 = -1;
  //! TabHGlob.Legislativa; none: the backend's own value.
  bool hasLegislation = false;
  int legislation = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  //! Tells the backend the login and the user's settings given on the command line.
  virtual void setEnvironment(const DatabaseEnvironment& env) {}
  //! Runs one batch; throws SqlError for an error the server would report.
  virtual BatchResult execute(const std::string& sql) = 0;
  //! Writes persistent state, for backends that keep it in a file.
  virtual void flush() {}
};

}  // namespace host

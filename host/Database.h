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
  SqlError(int number, int severity, const std::string& text)
      : std::runtime_error(text), number_(number), severity_(severity) {}
  int number() const { return number_; }
  int severity() const { return severity_; }

 private:
  int number_;
  int severity_;
};

struct ResultSet {
  std::vector<std::string> columns;
  std::vector<std::vector<com::Variant>> rows;
};

struct BatchResult {
  std::vector<ResultSet> resultSets;
  //! False when the backend ran the batch without understanding it (recorded as such).
  bool understood = true;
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

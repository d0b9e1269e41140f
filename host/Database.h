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

class Database {
 public:
  virtual ~Database() = default;
  //! Runs one batch; throws SqlError for an error the server would report.
  virtual BatchResult execute(const std::string& sql) = 0;
  //! Writes persistent state, for backends that keep it in a file.
  virtual void flush() {}
};

}  // namespace host

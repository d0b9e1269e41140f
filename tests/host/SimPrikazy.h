// The fixture of tests that send batches to a fresh simulated server: every batch is kept and handed to the
// T-SQL grammar check when the test ends, rows come back as "a|b" lines of the last result set, and a
// failing batch as its error number.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimDatabase.h"
#include "TsqlGrammar.h"

namespace sim_test {

//! A value as the rows show it: NULL, 1/0 for a bit, else its text.
inline std::string text(const com::Variant& v) {
  if (v.kind() == com::Variant::Kind::Bool) return v.toBool() ? "1" : "0";
  return v.isNullOrEmpty() ? "NULL" : v.toUtf8();
}

struct SimPrikazy : ::testing::Test {
  host::SimDatabase db;
  std::vector<std::string> sent;

  host::BatchResult run(const std::string& sql) {
    sent.push_back(sql);
    return db.execute(sql);
  }
  //! The rows of a result set, values joined with "|".
  static std::vector<std::string> lines(const host::ResultSet& set) {
    std::vector<std::string> out;
    for (const auto& row : set.rows) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + text(row[i]);
      out.push_back(line);
    }
    return out;
  }
  //! The rows of the last result set of `sql`.
  std::vector<std::string> rows(const std::string& sql) {
    host::BatchResult r = run(sql);
    return r.resultSets.empty() ? std::vector<std::string>{} : lines(r.resultSets.back());
  }
  //! The one row of the last result set of `sql`; "(N rows)" when it has another number of rows.
  std::string one(const std::string& sql) {
    auto r = rows(sql);
    return r.size() == 1 ? r[0] : "(" + std::to_string(r.size()) + " rows)";
  }
  //! The error number the batch ends with (its text in `message`), 0 when it succeeds.
  int error(const std::string& sql, std::string* message = nullptr) {
    try {
      run(sql);
    } catch (const host::SqlError& e) {
      if (message) *message = e.what();
      return e.number();
    }
    return 0;
  }
  void TearDown() override { EXPECT_EQ(tsql::GrammarFailures(sent), std::vector<std::string>{}); }
};

}  // namespace sim_test

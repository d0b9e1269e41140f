// The scripted database: rules map a batch (exact text or regular expression) to result sets or an SQL error.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace re2 {
class RE2;
}

namespace host {

struct ScriptedRule {
  std::optional<std::string> exact;
  //! A regular expression (RE2 syntax) matched against the whole batch; "." matches line breaks too.
  std::optional<std::string> pattern;
  std::vector<ResultSet> results;
  std::optional<SqlError> error;
  //! How often the rule may answer; -1 without limit. A used-up rule no longer matches.
  int times = -1;
  int used = 0;
};

class ScriptedDatabase : public Database {
 public:
  ScriptedDatabase() = default;
  //! Reads a rules file: {"rules": [{"sql"|"regex": ..., "results": [...], "error": {...}, "times": n}]}.
  static ScriptedDatabase fromFile(const std::string& path);
  static ScriptedDatabase fromJson(const nlohmann::json& j, const std::string& source = "rules");

  //! Rules match in the order added; the first that matches answers. A pattern RE2 cannot run (such as one
  //! with a backreference) throws std::invalid_argument.
  void add(ScriptedRule rule);
  void answer(const std::string& exactSql, std::vector<ResultSet> results);
  void answerPattern(const std::string& pattern, std::vector<ResultSet> results);
  void fail(const std::string& pattern, const SqlError& error);

  BatchResult execute(const std::string& sql) override;
  //! Answers the user's languages and the legislation from the command line, after the file's rules.
  void setEnvironment(const DatabaseEnvironment& env) override { env_ = env; }
  //! Batches that no rule matched, in order (answered with an empty result).
  const std::vector<std::string>& unmatched() const { return unmatched_; }
  const std::vector<std::string>& executed() const { return executed_; }

 private:
  std::vector<ScriptedRule> rules_;
  std::vector<std::shared_ptr<const re2::RE2>> compiled_;
  std::vector<std::string> unmatched_;
  std::vector<std::string> executed_;
  DatabaseEnvironment env_;
};

//! The query of the user's languages and of the legislation, as the plug-in sends them.
extern const char* const kSqlJazykyUzivatele;
extern const char* const kSqlLegislativa;

}  // namespace host

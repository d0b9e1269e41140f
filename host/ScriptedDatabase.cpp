#include "ScriptedDatabase.h"

#include <re2/re2.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "JsonValues.h"

namespace host {

using nlohmann::json;

const char* const kSqlJazykyUzivatele = "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()";
const char* const kSqlLegislativa = "SELECT Legislativa FROM TabHGlob";

ScriptedDatabase ScriptedDatabase::fromFile(const std::string& path) {
  return fromJson(readJsonFile(path), path);
}

namespace {
//! The whole number `key` of `object` within [min, max], or `fallback` when the key is missing.
int wholeNumber(const json& object, const char* key, int fallback, int min,
                int max = std::numeric_limits<int>::max()) {
  if (!object.contains(key)) return fallback;
  const json& v = object[key];
  // JSON's non-negative whole numbers read as unsigned; both kinds are held to both bounds.
  bool ok = v.is_number_integer() &&
            (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(max) &&
                                          (min <= 0 || v.get<std::uint64_t>() >= std::uint64_t(min))
                                    : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max);
  if (!ok)
    throw std::invalid_argument("\"" + std::string(key) + "\" must be a whole number from " +
                                std::to_string(min) + " to " + std::to_string(max) + ", not " + v.dump());
  return v.get<int>();
}
}  // namespace

ScriptedDatabase ScriptedDatabase::fromJson(const json& j, const std::string& source) {
  ScriptedDatabase db;
  if (!j.is_object() || !j.contains("rules") || !j["rules"].is_array())
    throw FileError(source + ": expected an object with an array \"rules\"");
  int n = 0;
  for (const auto& r : j["rules"]) {
    ++n;
    const std::string where = source + ": rule " + std::to_string(n);
    try {
      if (!r.is_object()) throw std::invalid_argument("a rule must be an object");
      ScriptedRule rule;
      if (r.contains("sql")) rule.exact = r["sql"].get<std::string>();
      if (r.contains("regex")) rule.pattern = r["regex"].get<std::string>();
      // Equal flags mean that both are given or neither is; execute relies on exactly one to know
      // how to compare.
      if (rule.exact.has_value() == rule.pattern.has_value())
        throw std::invalid_argument("a rule needs exactly one of \"sql\" and \"regex\"");
      for (const auto& rs : r.value("results", json::array())) rule.results.push_back(resultSetFromJson(rs));
      if (r.contains("error")) {
        const auto& e = r["error"];
        if (!e.is_object()) throw std::invalid_argument("\"error\" must be an object");
        rule.error.emplace(wholeNumber(e, "number", 50000, 1), wholeNumber(e, "severity", 16, 0, 25),
                           e.value("text", std::string()));
      }
      // With no "times" the rule answers without limit; 0 is accepted and makes a rule that never
      // answers.
      rule.times = wholeNumber(r, "times", -1, -1);
      db.add(std::move(rule));
    } catch (const FileError&) {
      throw;
    } catch (const std::exception& e) {
      throw FileError(where + ": " + e.what());
    }
  }
  return db;
}

void ScriptedDatabase::add(ScriptedRule rule) {
  std::shared_ptr<const RE2> re;
  if (rule.pattern) {
    // Batches hold CR line breaks; in rules a "." matches any character, line breaks included.
    RE2::Options options;
    options.set_dot_nl(true);
    options.set_log_errors(false);
    // Compiled before anything is stored, so a refused pattern leaves both lists as they were.
    re = std::make_shared<const RE2>(*rule.pattern, options);
    if (!re->ok())
      throw std::invalid_argument("the regex '" + *rule.pattern + "' cannot be used: " + re->error());
  }
  // An exact rule stores a null pointer here, which keeps the indexes of the two lists equal.
  compiled_.push_back(std::move(re));
  rules_.push_back(std::move(rule));
}

void ScriptedDatabase::answer(const std::string& exactSql, std::vector<ResultSet> results) {
  ScriptedRule r;
  r.exact = exactSql;
  r.results = std::move(results);
  add(std::move(r));
}

void ScriptedDatabase::answerPattern(const std::string& pattern, std::vector<ResultSet> results) {
  ScriptedRule r;
  r.pattern = pattern;
  r.results = std::move(results);
  add(std::move(r));
}

void ScriptedDatabase::fail(const std::string& pattern, const SqlError& error) {
  ScriptedRule r;
  r.pattern = pattern;
  r.error = error;
  add(std::move(r));
}

BatchResult ScriptedDatabase::execute(const std::string& sql) {
  // Recorded first, so a batch that a rule answers with an error is listed too.
  executed_.push_back(sql);
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    ScriptedRule& r = rules_[i];
    // With times 2, the third matching batch passes over this rule and may reach a later one.
    if (r.times >= 0 && r.used >= r.times) continue;
    bool match = r.exact ? *r.exact == sql : RE2::FullMatch(sql, *compiled_[i]);
    if (!match) continue;
    // Counted before the throw, so errors use up the rule as results do.
    ++r.used;
    if (r.error) throw *r.error;
    return BatchResult{r.results, true};
  }
  // Reached only when no rule took the batch, so a rule for the same text overrides the
  // environment.
  if (sql == kSqlJazykyUzivatele && env_.hasLanguages)
    return BatchResult{
        {ResultSet{{"Jazyk", "Jazyk2"}, {{com::Variant(env_.language), com::Variant(env_.language2)}}}},
        true};
  if (sql == kSqlLegislativa && env_.hasLegislation)
    return BatchResult{{ResultSet{{"Legislativa"}, {{com::Variant(env_.legislation)}}}}, true};
  unmatched_.push_back(sql);
  return BatchResult{{}, false};
}

}  // namespace host

// Runs the grammar check on the batches the tests of a program sent.
#include "KontrolaGramatiky.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "TsqlGrammar.h"

namespace host_test {
namespace {

// Every distinct batch the program's tests sent, with the first test that sent it. Connections of tests
// that run installers on threads of their own end on any thread, hence the lock.
class TSebraneDavky {
 public:
  void Pridej(const std::vector<std::string>& davky, const std::string& test) {
    std::lock_guard<std::mutex> zamek(FZamek);
    for (const auto& d : davky) FDavky.emplace(d, test);
  }
  bool Obsahuje(const std::string& davka) {
    std::lock_guard<std::mutex> zamek(FZamek);
    return FDavky.count(davka) != 0;
  }
  std::map<std::string, std::string> Vezmi() {
    std::lock_guard<std::mutex> zamek(FZamek);
    return std::exchange(FDavky, {});
  }

 private:
  std::mutex FZamek;
  std::map<std::string, std::string> FDavky;
};

TSebraneDavky& Sebrane() {
  static TSebraneDavky s;
  return s;
}

// Node takes a second or two to start the grammar, so the program checks everything its tests sent in one
// run after the last test.
class TKontrolaGramatiky : public ::testing::Environment {
 public:
  void TearDown() override {
    const std::map<std::string, std::string> davky = Sebrane().Vezmi();
    if (davky.empty()) return;
    std::vector<std::string> texty;
    std::vector<const std::string*> testy;
    for (const auto& [text, test] : davky) {
      texty.push_back(text);
      testy.push_back(&test);
    }
    for (const std::string& f : tsql::GrammarFailures(texty)) {
      // "batch N at ...": the batch is the Nth of the list; any other text says why the check did not run.
      std::size_t n = 0;
      if (f.rfind("batch ", 0) == 0) n = std::strtoul(f.c_str() + 6, nullptr, 10);
      if (n >= 1 && n <= testy.size())
        ADD_FAILURE() << "a batch sent by " << *testy[n - 1] << " fails the T-SQL grammar check: " << f;
      else
        ADD_FAILURE() << "the T-SQL grammar check of the batches the tests sent: " << f;
    }
  }
};

[[maybe_unused]] const ::testing::Environment* const kKontrola =
    ::testing::AddGlobalTestEnvironment(new TKontrolaGramatiky);

}  // namespace

std::string BeziciTest() {
  const auto* unit = ::testing::UnitTest::GetInstance();
  if (const auto* t = unit->current_test_info()) return std::string(t->test_suite_name()) + "." + t->name();
  if (const auto* s = unit->current_test_suite()) return std::string(s->name()) + " (set-up of the suite)";
  return "(outside a test)";
}

void KeKontroleGramatiky(const std::vector<std::string>& davky) {
  KeKontroleGramatiky(davky, BeziciTest());
}

void KeKontroleGramatiky(const std::vector<std::string>& davky, const std::string& test) {
  Sebrane().Pridej(davky, test);
}

std::vector<std::string> KeKontroleGramatikyZPrepisu(const std::string& soubor) {
  std::vector<nlohmann::json> zaznamy;
  std::ifstream in(soubor);
  for (std::string radek; std::getline(in, radek);)
    if (!radek.empty()) zaznamy.push_back(nlohmann::json::parse(radek));
  std::vector<std::string> davky = tsql::SentBatches(zaznamy);
  KeKontroleGramatiky(davky);
  return davky;
}

bool JeVKontroleGramatiky(const std::string& davka) {
  return Sebrane().Obsahuje(davka);
}

}  // namespace host_test

// Every batch that orbeno-host sends for a full silent installation into an empty simulated database, and
// for the rerun that finds nothing to change, passes the T-SQL grammar: the program's check receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KontrolaGramatiky.h"
#include "OrbenoHostFixture.h"

namespace {

struct TsqlOfInstallation : e2e::OrbenoHost {
  //! A silent installation into the state file; its exit status.
  int install(const std::string& transcript) {
    return host("--database sim:state.json --transcript " + transcript + " install --silent").status;
  }

  //! The batches a transcript records, handed to the program's grammar check.
  std::vector<std::string> batches(const std::string& transcript) {
    return host_test::KeKontroleGramatikyZPrepisu((dir / transcript).string());
  }
};

TEST_F(TsqlOfInstallation, EveryBatchOfAFreshInstallationAndOfItsRerunParses) {
  ASSERT_EQ(install("fresh.jsonl"), 0);
  ASSERT_EQ(install("rerun.jsonl"), 0);
  // The check sees the whole installation: the tables, the procedures and the final record among them.
  const auto sent = batches("fresh.jsonl");
  const auto rerun = batches("rerun.jsonl");
  auto sentOne = [&](const std::string& start) {
    for (const auto& b : sent)
      if (b.find(start) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(sentOne("CREATE TABLE dbo.GTabOpozdenaRealizace"));
  EXPECT_TRUE(sentOne("CREATE PROCEDURE dbo.DUV_VlozManJedDoPozadNaVychystani"));
  EXPECT_TRUE(sentOne("TabPluginInfo"));
  // Both runs reach the grammar check that the program runs after its last test.
  EXPECT_FALSE(rerun.empty());
  for (const auto& b : sent) EXPECT_TRUE(host_test::JeVKontroleGramatiky(b)) << b;
  for (const auto& b : rerun) EXPECT_TRUE(host_test::JeVKontroleGramatiky(b)) << b;
}

}  // namespace

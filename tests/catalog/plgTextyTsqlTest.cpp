// Every T-SQL text the catalog carries (procedures, functions, change scripts, table triggers and their
// snippets, external triggers) passes the T-SQL grammar; and the grammar check finds what it should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TsqlGrammar.h"
#include "plgKatalog.h"

namespace {

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + "\n";
  return out;
}

struct Text {
  std::string where, sql;
};

std::vector<Text> CatalogTexts() {
  TplgKatalog k;
  NaplnKatalogVorkan(k);
  std::vector<Text> out;
  for (int i = 1; const auto* p = k.DefiniceUlozeneProcedury(i); ++i)
    out.push_back({"procedure " + std::to_string(i), p->Text});
  for (int i = 1; const auto* f = k.DefiniceUzivatelskeFunkce(i); ++i)
    out.push_back({"function " + std::to_string(i), f->Text});
  for (int i = 1; const auto* z = k.DefiniceZmenovehoSkriptu(i); ++i)
    out.push_back({"change script " + std::to_string(i), z->Skript});
  for (int i = 1; const auto* t = k.DefiniceExtTriggeru(i); ++i)
    out.push_back({"external trigger " + std::to_string(i), t->TriggerSkript});
  for (const auto& t : k.Tabulky) {
    if (!t) continue;
    // The snippets are statement lists that the installer puts into a trigger or runs after the creation.
    for (const auto& [what, sql] :
         {std::pair{" trigger", &t->DefiniceTriggeru}, std::pair{" delete guard", &t->TriggerBeforeDelete},
          std::pair{" after creation", &t->AfterCreateTable}})
      if (!sql->empty()) out.push_back({t->JmenoSys + what, *sql});
  }
  return out;
}

TEST(CatalogTsql, EveryTextOfTheCatalogParses) {
  const auto texts = CatalogTexts();
  std::vector<std::string> sql;
  int procedures = 0, triggers = 0;
  for (const auto& t : texts) {
    sql.push_back(t.sql);
    procedures += t.where.rfind("procedure ", 0) == 0;
    triggers +=
        t.where.find("trigger") != std::string::npos || t.where.find("delete guard") != std::string::npos;
  }
  // The ten procedures, the location-code trigger and the relocation requests' delete guard at least.
  EXPECT_EQ(procedures, 10);
  EXPECT_GE(triggers, 2);
  const auto failures = tsql::GrammarFailures(sql);
  EXPECT_EQ(Joined(failures), "");
  for (const auto& f : failures)
    if (f.rfind("batch ", 0) == 0) ADD_FAILURE() << "in " << texts.at(std::stoul(f.substr(6)) - 1).where;
}

// The check itself: each case names where the first error is, or that there is none. The texts break lines
// with a bare CR as the catalog does, so a line comment must end at the CR.
TEST(CatalogTsql, GrammarCheckReportsTheFirstErrorOfEachBatchWithItsPosition) {
  struct Case {
    const char* name;
    const char* sql;
    const char* failure;  // the start of the report; empty: the batch parses
  };
  const std::vector<Case> cases = {
      {"cr_line_breaks", "SELECT 1\rSELECT 2\rRETURN", ""},
      {"line_comment_ends_at_cr", "-- a comment\rSELECT ID FROM TabUmisteni", ""},
      {"comment_swallows_nothing_when_block", "/* a comment */SELECT 1", ""},
      {"missing_table_after_from", "SELECT ID\rFROM\rWHERE ID = 1", "batch 4 at 3:1 near 'WHERE'"},
      {"crlf_counts_one_line", "SELECT 1\r\nSELECT a FROM WHERE", "batch 5 at 2:15 near 'WHERE'"},
      {"unclosed_string", "SELECT N'abc", "batch 6 at 1:9 near '"},
      {"error_inside_exec_string", "EXEC (N'SELECT 1 FROM WHERE')",
       "batch 7 at 1:23 near 'WHERE': in the EXEC string"},
      {"quotes_doubled_inside_exec_string", "EXEC (N'SELECT N''x'' AS A')", ""},
      {"end_of_batch", "IF 1 = 1", "batch 9 at 1:9 near '<end of batch>'"},
      {"table_variable_in_a_declare_list", "DECLARE @a int, @t TABLE (ID int)",
       "batch 10 at 1:20 near 'TABLE'"},
      // SQL Server re-enables and checks a constraint so; the grammar knows WITH CHECK only before ADD.
      {"accepted_with_check_check_constraint",
       "ALTER TABLE dbo.GTabX WITH CHECK CHECK CONSTRAINT FK__GTabX__A", ""},
      {"checked_on_after_an_accepted_form",
       "ALTER TABLE dbo.GTabX WITH CHECK CHECK CONSTRAINT FK__GTabX__A\rSELECT FROM",
       "batch 12 at 2:8 near 'FROM'"},
      // SQL Server takes any constant as the default added to a column; the grammar only a whole number.
      {"accepted_decimal_default_for_a_column",
       "ALTER TABLE dbo.GTabX ADD CONSTRAINT DF__GTabX__M DEFAULT 0.0 FOR M", ""},
      {"accepted_negative_default_in_parentheses",
       "ALTER TABLE dbo.GTabX ADD CONSTRAINT DF__GTabX__M DEFAULT ((-1)) FOR M", ""},
      {"nocheck_is_no_accepted_form", "ALTER TABLE dbo.GTabX WITH NOCHECK CHECK CONSTRAINT FK__GTabX__A",
       "batch 15 at 1:28 near 'NOCHECK'"},
      {"position_in_an_exec_string_counts_doubled_quotes", "EXEC (N'SELECT N''x'' FROM WHERE')",
       "batch 16 at 1:28 near 'WHERE': in the EXEC string"},
  };
  std::vector<std::string> sql;
  for (const auto& c : cases) sql.push_back(c.sql);
  const auto failures = tsql::GrammarFailures(sql);
  std::size_t next = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string prefix = "batch " + std::to_string(i + 1) + " ";
    const bool failed = next < failures.size() && failures[next].rfind(prefix, 0) == 0;
    if (*cases[i].failure == 0) {
      EXPECT_FALSE(failed) << failures[next];
      continue;
    }
    ASSERT_TRUE(failed) << Joined(failures);
    EXPECT_EQ(failures[next].substr(0, std::string(cases[i].failure).size()), cases[i].failure);
    ++next;
  }
  EXPECT_EQ(next, failures.size()) << Joined(failures);
}

}  // namespace

// The stored forms the server gives defaults, checks and computed columns.
#include <gtest/gtest.h>

#include "SimExpression.h"

namespace {

// Compares the text that normaliseSimExpression makes of a written default, check or computed
// column with the form SQL Server stores. The table feeds one parameterised test; two plain tests
// cover input that must be refused and the list of columns taken from a parsed expression. The
// comparison is exact, so spaces, brackets and the case of letters count.
struct StoredCase {
  const char* name;
  const char* written;
  const char* stored;
};

// Some rules show best in the longer cases. Numbers get parentheses of their own and strings do
// not: A != 'x' becomes ([A]<>'x'). An IN list turns into comparisons in reverse order, so (0,1,2)
// starts with 2, and its parentheses stay under AND because OR binds more weakly. CONVERT without
// a style gains (0) as a third argument.
const StoredCase kCases[] = {
    {"integer_default", "0", "((0))"},
    {"decimal_default", "0.0", "((0.0))"},
    {"empty_text_default", "''", "('')"},
    {"unicode_text_default", "N'a''b'", "(N'a''b')"},
    {"negative_default", "-1", "((-1))"},
    {"getdate_lower_case", "GETDATE()", "(getdate())"},
    {"suser_sname_lower_case", "SUSER_SNAME()", "(suser_sname())"},
    {"null_default", "NULL", "(NULL)"},
    {"check_already_in_server_form", "(([ID]=0))", "([ID]=(0))"},
    {"check_comparison", "Mnozstvi > 0", "([Mnozstvi]>(0))"},
    {"in_list_reversed_as_or", "Stav IN (0,1,2)", "([Stav]=(2) OR [Stav]=(1) OR [Stav]=(0))"},
    {"not_in_list_as_and", "Stav NOT IN (0,1)", "([Stav]<>(1) AND [Stav]<>(0))"},
    {"between_as_two_comparisons", "X BETWEEN 1 AND 5", "([X]>=(1) AND [X]<=(5))"},
    {"in_list_inside_and_keeps_parentheses", "A IN (1,2) AND B = 1", "(([A]=(2) OR [A]=(1)) AND [B]=(1))"},
    {"unequal_written_with_bang", "A != 'x'", "([A]<>'x')"},
    {"is_not_null", "Sklad IS NOT NULL", "([Sklad] IS NOT NULL)"},
    {"like_pattern", "Kod LIKE 'A%'", "([Kod] LIKE 'A%')"},
    {"convert_gets_style_argument", "convert(int, (case when A>=B then 2 else 0 end))",
     "(CONVERT([int],case when [A]>=[B] then (2) else (0) end,(0)))"},
    {"convert_numeric_with_arithmetic_in_comparison",
     "convert(numeric(19, 6), (case when Mnozstvi-MnozstviPreskl<0.0 then 0.0 else Mnozstvi-MnozstviPreskl "
     "end))",
     "(CONVERT([numeric](19,6),case when ([Mnozstvi]-[MnozstviPreskl])<(0.0) then (0.0) else "
     "[Mnozstvi]-[MnozstviPreskl] end,(0)))"},
    {"convert_bit_of_case_with_is_null",
     "convert(bit, CASE WHEN [IDNadrizeneManJed] IS NULL THEN 1 ELSE 0 END)",
     "(CONVERT([bit],case when [IDNadrizeneManJed] IS NULL then (1) else (0) end,(0)))"},
    {"convert_given_style_in_parentheses", "CONVERT(datetime, '99991231', 112)",
     "(CONVERT([datetime],'99991231',(112)))"},
    {"isnull_of_two_columns", "ISNULL([IDNadManJed], [IDManJed])", "(isnull([IDNadManJed],[IDManJed]))"},
    {"arithmetic_precedence_kept", "(A + B) * 2", "(([A]+[B])*(2))"},
    {"redundant_arithmetic_parentheses_dropped", "A + (B * 2)", "([A]+[B]*(2))"},
    {"or_inside_and", "A = 1 AND (B = 2 OR C = 3)", "([A]=(1) AND ([B]=(2) OR [C]=(3)))"},
    {"concatenation", "Kod + '|'", "([Kod]+'|')"},
};

// Makes gtest name the case in its output instead of dumping the bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class SimStoredForm : public ::testing::TestWithParam<StoredCase> {};

TEST_P(SimStoredForm, IsTheServersNormalisedText) {
  EXPECT_EQ(host::normaliseSimExpression(GetParam().written), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Forms, SimStoredForm, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both inputs must throw rather than give a half-converted text: the first has a subquery in the
// IN list, the second lacks its right operand.
TEST(SimStoredForm, RejectsAnExpressionOutsideTheKnownForms) {
  EXPECT_THROW(host::normaliseSimExpression("A IN (SELECT 1)"), host::SimNotUnderstood);
  EXPECT_THROW(host::normaliseSimExpression("A >"), host::SimNotUnderstood);
}

// Column names come in order of first use and as first written. The second use, a, counts as the A
// already listed, and the function name isnull is left out, so four references give three names.
TEST(SimStoredForm, ListsTheColumnsAnExpressionUses) {
  std::vector<host::SimToken> tokens = host::tokenizeSql("A + b > isnull(a, C)");
  host::SimCursor c(tokens);
  auto cols = host::simExpressionColumns(*host::parseSimExpression(c));
  EXPECT_EQ(cols, (std::vector<std::string>{"A", "b", "C"}));
}

}  // namespace

// The types the simulated server gives as SQL Server gives them: the precision and scale of decimal
// arithmetic (the rules of SQL Server's "Precision, scale, and length" reference, 38 digits at most), and the
// largest length a type may be written with (error 131).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

struct TypeRules : sim_test::SimPrikazy {};

struct DecimalCase {
  const char* name;
  const char* expression;
  //! CONVERT(nvarchar(60), expression): the value with the places of the result's scale.
  const char* text;
};

// @a and @b are NUMERIC(19,6) 1.5 and 2.25, @c NUMERIC(10,2) 3.10, @d NUMERIC(5,1) 2.0, @w NUMERIC(38,10)
// 1.5, @i INT 3.
const DecimalCase kDecimals[] = {
    // (10,2) * (5,1): precision 10+5+1, scale 2+1.
    {"product_adds_precisions_and_scales", "@c * @d", "6.200"},
    // (19,6) * (19,6) is (39,12): 27 integral digits leave 11 places.
    {"product_over_38_digits_keeps_its_integral_part", "@a * @b", "3.37500000000"},
    // (38,10) * (38,10) is (77,20): the integral part takes all but the 6 places that always stay.
    {"product_of_wide_decimals_keeps_six_places", "@w * @w", "2.250000"},
    // (19,6) + (10,2): scale 6, precision 13+6+1.
    {"sum_keeps_the_larger_scale", "@a + @c", "4.600000"},
    {"difference_keeps_the_larger_scale", "@c - @d", "1.10"},
    // (38,10) + (38,10) is (39,10): the carry takes a place.
    {"sum_over_38_digits_gives_up_a_place", "@w + @w", "3.000000000"},
    // (10,2) / (5,1): scale max(6, 2+5+1), precision 10-2+1+8.
    {"quotient_scale_grows_with_the_divisors_precision", "@c / @d", "1.55000000"},
    // int / (2,1): scale max(6, 0+2+1); the quotient is cut, not rounded.
    {"quotient_of_an_integer_by_a_decimal_is_cut_at_six_places", "2 / 3.0", "0.666666"},
    // (19,6) / (19,6) is (45,26): 19 integral digits leave 19 places.
    {"quotient_over_38_digits_keeps_its_integral_part", "@b / @a", "1.5000000000000000000"},
    // (10,2) % (5,1): scale 2, precision min(8,4)+2.
    {"modulo_keeps_the_larger_scale", "@c % @d", "1.10"},
    // An int is a decimal of 10 digits: (10,0) * (10,2) is (21,2).
    {"integer_times_decimal", "@i * @c", "9.30"},
    // 0.5 is (1,1) and 0.25 (2,2): their product (4,3).
    {"decimal_constants_of_their_own_digits", "0.5 * 0.25", "0.125"},
};

struct DecimalArithmetic : TypeRules, ::testing::WithParamInterface<DecimalCase> {};

void PrintTo(const DecimalCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(DecimalArithmetic, WritesTheResultWithThePlacesOfItsScale) {
  host::BatchResult r = run(
      "DECLARE @a NUMERIC(19,6) = 1.5, @b NUMERIC(19,6) = 2.25, @c NUMERIC(10,2) = 3.10, @d NUMERIC(5,1) = "
      "2.0,\n @w NUMERIC(38,10) = 1.5, @i INT = 3\nSELECT CONVERT(nvarchar(60), " +
      std::string(GetParam().expression) + ")");
  EXPECT_EQ(r.resultSets.at(0).rows.at(0).at(0).toUtf8(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Operators, DecimalArithmetic, ::testing::ValuesIn(kDecimals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypeRules, AComputedColumnOfDecimalsHasTheTypeOfItsOperator) {
  run("CREATE TABLE dbo.GTabDesetinna(A NUMERIC(19,6) NULL, B NUMERIC(10,2) NULL, I INT NULL, Soucin AS A * "
      "B,\n"
      " Podil AS A / B, Soucet AS A + B, Zbytek AS A % B, KratInt AS I * B, Ctverec AS A * A)");
  const host::SimTable* t = db.state().currentDatabase().table("GTabDesetinna");
  ASSERT_NE(t, nullptr);
  auto type = [&](const char* column) { return t->column(column)->type.sqlText(); };
  EXPECT_EQ(type("Soucin"), "NUMERIC(30,8)");
  EXPECT_EQ(type("Podil"), "NUMERIC(32,17)");
  EXPECT_EQ(type("Soucet"), "NUMERIC(20,6)");
  EXPECT_EQ(type("Zbytek"), "NUMERIC(14,6)");
  EXPECT_EQ(type("KratInt"), "NUMERIC(21,2)");
  EXPECT_EQ(type("Ctverec"), "NUMERIC(38,11)");
}

struct LengthCase {
  const char* name;
  const char* batch;
  //! The error (0: none) and its text.
  int error;
  const char* text;
};

const LengthCase kLengths[] = {
    {"nvarchar_over_4000_in_a_declaration", "DECLARE @t NVARCHAR(5000)", 131,
     "The size (5000) given to the type 'nvarchar' exceeds the maximum allowed for any data type (4000)."},
    {"varchar_over_8000_in_a_table", "CREATE TABLE dbo.GTabDlouha(T VARCHAR(9000) NULL)", 131,
     "The size (9000) given to the type 'varchar' exceeds the maximum allowed for any data type (8000)."},
    {"nchar_over_4000_in_a_convert", "SELECT CONVERT(NCHAR(4001), N'a')", 131,
     "The size (4001) given to the type 'nchar' exceeds the maximum allowed for any data type (4000)."},
    {"varbinary_over_8000_in_a_cast", "SELECT CAST(N'a' AS VARBINARY(8001))", 131,
     "The size (8001) given to the type 'varbinary' exceeds the maximum allowed for any data type (8000)."},
    {"the_largest_lengths_and_max", "DECLARE @t NVARCHAR(4000), @u VARCHAR(8000), @v NVARCHAR(MAX)", 0, ""},
};

struct TypeLengths : TypeRules, ::testing::WithParamInterface<LengthCase> {};

void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(TypeLengths, BeyondTheLargestIsError131AndTheBatchDoesNothing) {
  run("CREATE TABLE dbo.GTabStopa(ID INT NOT NULL)");
  int number = 0;
  std::string text;
  try {
    run("INSERT GTabStopa(ID) VALUES(1)\n" + std::string(GetParam().batch));
  } catch (const host::SqlError& e) {
    number = e.number();
    text = e.what();
  }
  EXPECT_EQ(number, GetParam().error);
  EXPECT_EQ(text, GetParam().text);
  // The server refuses the batch when it compiles it: the statement before the type does not run either.
  EXPECT_EQ(run("SELECT COUNT(*) FROM GTabStopa").resultSets.at(0).rows.at(0).at(0).toInt64(),
            GetParam().error ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Types, TypeLengths, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

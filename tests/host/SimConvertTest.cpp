// CONVERT and CAST to text on the simulated server give what SQL Server gives: a decimal keeps its scale, a
// date and time is written in the style asked for (the styles of SQL Server's CAST and CONVERT reference),
// the default style 0 without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

struct ConvertCase {
  const char* name;
  const char* expression;
  const char* text;
};

// @n is NUMERIC(19,6) 2.5, @m NUMERIC(19,6) -0.5, @d DATETIME 2027-01-02 13:05:09.123, @r DATETIME
// 2027-01-02 09:04:00; the table GTabKonverze holds one row with Mnozstvi NUMERIC(19,6) 1.25.
const ConvertCase kCases[] = {
    {"numeric_keeps_its_scale", "CONVERT(nvarchar(30), @n)", "2.500000"},
    {"cast_of_numeric_keeps_its_scale", "CAST(@n AS nvarchar(30))", "2.500000"},
    {"negative_numeric_below_one", "CONVERT(nvarchar(30), @m)", "-0.500000"},
    {"numeric_column_keeps_its_scale", "(SELECT CONVERT(nvarchar(30), Mnozstvi) FROM GTabKonverze)",
     "1.250000"},
    {"sum_of_numerics_keeps_the_scale", "CONVERT(nvarchar(30), @n + @m)", "2.000000"},
    {"numeric_times_an_integer_keeps_the_scale", "CONVERT(nvarchar(30), @n * 3)", "7.500000"},
    {"decimal_constant_keeps_its_places", "CONVERT(nvarchar(30), 2.50)", "2.50"},
    {"numeric_converted_to_fewer_places_rounds", "CONVERT(nvarchar(30), CONVERT(numeric(10,2), 2.345))",
     "2.35"},
    {"integer", "CONVERT(nvarchar(30), 42)", "42"},
    {"style_120_odbc_canonical_without_milliseconds", "CONVERT(nvarchar(30), @d, 120)",
     "2027-01-02 13:05:09"},
    {"style_20_is_120", "CONVERT(nvarchar(30), @d, 20)", "2027-01-02 13:05:09"},
    {"style_121_with_milliseconds", "CONVERT(nvarchar(30), @d, 121)", "2027-01-02 13:05:09.123"},
    {"style_126_iso8601", "CONVERT(nvarchar(30), @d, 126)", "2027-01-02T13:05:09.123"},
    {"style_126_leaves_out_zero_milliseconds", "CONVERT(nvarchar(30), @r, 126)", "2027-01-02T09:04:00"},
    {"style_112_iso", "CONVERT(nvarchar(30), @d, 112)", "20270102"},
    {"style_104_german", "CONVERT(nvarchar(30), @d, 104)", "02.01.2027"},
    {"style_4_german_two_digit_year", "CONVERT(nvarchar(30), @d, 4)", "02.01.27"},
    {"style_103_british", "CONVERT(nvarchar(30), @d, 103)", "02/01/2027"},
    {"style_101_us", "CONVERT(nvarchar(30), @d, 101)", "01/02/2027"},
    {"style_108_time", "CONVERT(nvarchar(30), @d, 108)", "13:05:09"},
    {"style_23_date", "CONVERT(nvarchar(30), @d, 23)", "2027-01-02"},
    {"style_106_day_month_name", "CONVERT(nvarchar(30), @d, 106)", "02 Jan 2027"},
    {"default_style_0", "CONVERT(nvarchar(30), @d)", "Jan  2 2027  1:05PM"},
    {"style_100_is_the_default", "CONVERT(nvarchar(30), @r, 100)", "Jan  2 2027  9:04AM"},
    {"cast_of_datetime_is_style_0", "CAST(@d AS nvarchar(30))", "Jan  2 2027  1:05PM"},
    {"date_read_in_style_112_written_in_120",
     "CONVERT(nvarchar(30), CONVERT(datetime, '99991231', 112), 120)", "9999-12-31 00:00:00"},
    {"uniqueidentifier_text_in_upper_case",
     "CAST(CAST('6f9619ff-8b86-d011-b42d-00c04fc964ff' AS UNIQUEIDENTIFIER) AS NVARCHAR(36))",
     "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
    {"style_120_into_a_shorter_text_is_cut", "CONVERT(nvarchar(10), @d, 120)", "2027-01-02"},
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
  *os << c.name;
}

struct SimConvert : sim_test::SimPrikazy, ::testing::WithParamInterface<ConvertCase> {};

constexpr const char* kVariables =
    "DECLARE @n NUMERIC(19,6) = 2.5, @m NUMERIC(19,6) = -0.5, @d DATETIME = '2027-01-02T13:05:09.123',\n"
    " @r DATETIME = '2027-01-02T09:04:00'\n";

TEST_P(SimConvert, GivesTheTextSqlServerGives) {
  run("CREATE TABLE dbo.GTabKonverze(Mnozstvi NUMERIC(19,6) NOT NULL)\nINSERT GTabKonverze VALUES(1.25)");
  host::BatchResult r = run(std::string(kVariables) + "SELECT " + GetParam().expression);
  EXPECT_EQ(r.resultSets.at(0).rows.at(0).at(0).toUtf8(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Styles, SimConvert, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimConvert, DecimalsOfOtherScalesAreStillTheSameValueInAUnion) {
  host::BatchResult r = run(std::string(kVariables) + "SELECT @n AS X UNION SELECT 2.50 UNION SELECT 2.5E0");
  EXPECT_EQ(r.resultSets.at(0).rows.size(), 1u);
}

TEST_F(SimConvert, AStyleSqlServerDoesNotKnowForADateIsError281) {
  try {
    run(std::string(kVariables) + "SELECT CONVERT(nvarchar(30), @d, 99)");
    FAIL() << "converted";
  } catch (const host::SqlError& e) {
    EXPECT_EQ(e.number(), 281);
    EXPECT_STREQ(e.what(),
                 "99 is not a valid style number when converting from datetime to a character string.");
  }
}

}  // namespace

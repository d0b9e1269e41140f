// The JSON files a person writes for orbeno-host (answers, rules) are read whole or refused with the file,
// the line and what is wrong: nesting too deep to walk, a folder, a date the calendar lacks, bad hex.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JsonValues.h"
#include "ScriptedDatabase.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Refusal(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(ReadJsonFile, DeepNestingAndAFolderAreRefusedBeforeAnythingWalksThem) {
  const fs::path dir = fs::temp_directory_path() / ("json-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path deep = dir / "deep.json";
  {
    std::ofstream out(deep);
    out << "{\"dialogs\":\n" << std::string(70000, '[') << std::string(70000, ']') << "}";
  }
  EXPECT_EQ(Refusal([&] { host::readJsonFile(deep.string()); }),
            deep.string() + ":2: values nested deeper than 256 levels");
  // Brackets inside texts are no nesting.
  const fs::path texts = dir / "texts.json";
  std::ofstream(texts) << "{\"a\": \"" << std::string(1000, '[') << "\\\"{\"}";
  EXPECT_EQ(host::readJsonFile(texts.string())["a"].get<std::string>().size(), 1002u);
  EXPECT_EQ(Refusal([&] { host::readJsonFile(dir.string()); }), dir.string() + ": is a folder, not a file");
  fs::remove_all(dir);
}

TEST(VariantFromJson, DatesAndBinariesAreTakenOnlyWhole) {
  struct Row {
    const char* name;
    json value;
    std::string refusal;  // empty: accepted
  } rows[] = {
      {"date", {{"datetime", "2024-02-29"}}, ""},
      {"date_and_time", {{"datetime", "2017-09-14 10:20:30.040"}}, ""},
      {"no_such_day",
       {{"datetime", "2023-02-29"}},
       "bad datetime '2023-02-29' (YYYY-MM-DD[ hh:mm:ss[.mmm]])"},
      {"month_13", {{"datetime", "2024-13-01"}}, "bad datetime '2024-13-01' (YYYY-MM-DD[ hh:mm:ss[.mmm]])"},
      {"hour_24",
       {{"datetime", "2024-01-01 24:00:00"}},
       "bad datetime '2024-01-01 24:00:00' (YYYY-MM-DD[ hh:mm:ss[.mmm]])"},
      {"trailing_text",
       {{"datetime", "2024-01-01T10:00:00"}},
       "bad datetime '2024-01-01T10:00:00' (YYYY-MM-DD[ hh:mm:ss[.mmm]])"},
      {"binary", {{"binary", "00fFA1"}}, ""},
      {"binary_odd", {{"binary", "ABC"}}, "bad binary 'ABC' (an even number of hexadecimal digits)"},
      {"binary_not_hex", {{"binary", "zz"}}, "bad binary 'zz' (an even number of hexadecimal digits)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string got = Refusal([&] { host::variantFromJson(r.value); });
    EXPECT_EQ(got, r.refusal.empty() ? "(accepted)" : r.refusal);
  }
  EXPECT_EQ(host::variantFromJson(json{{"binary", "00fFA1"}}).binary(), (com::Binary{0x00, 0xFF, 0xA1}));
}

TEST(ScriptedRules, AnErrorNumberOfNoErrorIsRefused) {
  const json rules = {{"rules", {{{"regex", ".*"}, {"error", {{"number", 0}}}}}}};
  EXPECT_EQ(Refusal([&] { host::ScriptedDatabase::fromJson(rules, "r.json"); }),
            "r.json: rule 1: \"number\" must be a whole number from 1 to 2147483647, not 0");
}

}  // namespace

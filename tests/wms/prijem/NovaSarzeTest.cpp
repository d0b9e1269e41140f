// The new batch without its window: the checks in their order, the unique batch name of the goods, the
// quantity of the messages, and the LIKE pattern that matches only the typed name.
#include <gtest/gtest.h>

#include "prijem/NovaSarze.h"

using prijem::KontrolaNoveSarze;
using prijem::TNovaSarzeVstup;
using prijem::TSarzeZbozi;
using prijem::UnikatniNazevSarze;

TEST(KontrolaNoveSarze, ChecksNameThenCountThenQuantityThenWhatIsLeft) {
  struct Pripad {
    const char* nazev;
    TNovaSarzeVstup vstup;
    std::optional<double> zbyva;
    std::string hlaska;
  } pripady[] = {
      {"everything_wrong_names_the_batch_first", {"", "", 0, -1}, 1, "Šarže musí být zadána."},
      {"blank_name_is_empty", {"   ", "D", 2, 1}, 10, "Šarže musí být zadána."},
      {"zero_boxes", {"Š1", "", 0, -1}, 10, "Počet musí být kladný."},
      {"negative_boxes", {"Š1", "", -3, 1}, 10, "Počet musí být kladný."},
      {"count_not_a_number", {"Š1", "", std::nullopt, 1}, 10, "Počet musí být kladný."},
      {"zero_quantity", {"Š1", "", 2, 0}, 10, "Množství musí být kladné."},
      {"negative_quantity", {"Š1", "", 2, -0.5}, 10, "Množství musí být kladné."},
      {"quantity_not_a_number", {"Š1", "", 2, std::nullopt}, 10, "Množství musí být kladné."},
      {"total_above_what_is_left",
       {"Š1", "", 3, 4},
       11.5,
       "Množství je příliš vysoké. Maximální množství je 11.5."},
      {"total_equal_to_what_is_left", {"Š1", "", 3, 0.1}, 0.3, ""},
      {"no_limit_for_an_item_that_is_not_a_receipt", {"Š1", "", 1000, 1000}, std::nullopt, ""},
      {"nothing_left", {"Š1", "", 1, 0.001}, 0, "Množství je příliš vysoké. Maximální množství je 0."},
  };
  for (const Pripad& p : pripady) EXPECT_EQ(KontrolaNoveSarze(p.vstup, p.zbyva), p.hlaska) << p.nazev;
}

TEST(UnikatniNazevSarze, KeepsAFreeNameAndOtherwiseAddsOneMoreThanTheGreatestSuffix) {
  struct Pripad {
    const char* nazev;
    std::string novy;
    std::vector<TSarzeZbozi> sarze;
    std::string vysledek;
  } pripady[] = {
      {"free_name", "Š-7", {}, "Š-7"},
      {"only_longer_names_with_suffixes", "Š-7", {{"Š-7/3", false}}, "Š-7"},
      {"used_once", "Š-7", {{"Š-7", true}}, "Š-7/1"},
      {"suffixes_one_to_ten", "Š-7", {}, "Š-7/11"},
      {"a_gap_does_not_matter", "Š-7", {{"Š-7", true}, {"Š-7/2", false}, {"Š-7/5", false}}, "Š-7/6"},
      {"the_number_after_the_last_slash", "A", {{"A", true}, {"A/9/2", false}}, "A/3"},
      {"text_after_the_slash_is_no_number", "A", {{"A", true}, {"A/x", false}, {"A/", false}}, "A/1"},
      {"another_name_that_begins_with_it", "A", {{"A", true}, {"AB/4", false}}, "A/5"},
      {"a_name_that_has_a_slash_itself", "P/2", {{"P/2", true}}, "P/2/1"},
      {"letter_case_as_the_server_compares", "LOT-B", {{"LOT-B", true}, {"lot-b/1", false}}, "LOT-B/2"},
      {"letter_case_of_czech_letters", "Š-7", {{"š-7", true}, {"š-7/4", false}, {"Š-7/2", false}}, "Š-7/5"},
      {"a_shorter_name_does_not_begin_with_it",
       "Š-7",
       {{"Š-7", true}, {"Š/9", false}, {"š-/8", false}},
       "Š-7/1"},
  };
  for (int i = 1; i <= 10; ++i) pripady[3].sarze.push_back({"Š-7/" + std::to_string(i), false});
  pripady[3].sarze.push_back({"Š-7", true});
  for (const Pripad& p : pripady) EXPECT_EQ(UnikatniNazevSarze(p.novy, p.sarze), p.vysledek) << p.nazev;
}

TEST(MnozstviTextem, WritesAFullStopAndNoTrailingZeros) {
  EXPECT_EQ(prijem::MnozstviTextem(12.5), "12.5");
  EXPECT_EQ(prijem::MnozstviTextem(40), "40");
  EXPECT_EQ(prijem::MnozstviTextem(0.000001), "0.000001");
  EXPECT_EQ(prijem::MnozstviTextem(1234567.25), "1234567.25");
  EXPECT_EQ(prijem::MnozstviTextem(-0.0000001), "0");
}

// A run of the entry on the host browse of receipt items (45) over a scripted database: the gate answered,
// the command's GUID answered, dialogs answered by a driver or the answers, and the steps the host saw.
#pragma once
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "DialogAnswers.h"
#include "HostTestPomocne.h"
#include "QtApp.h"
#include "plgSpust.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"
#include "wms/KrokyPoGuidu.h"

namespace prijem_test {

inline const char* const kNovaSarze = "33C1D549-ED23-4258-8BCC-87CCDB5E2C21";
inline const char* const kPaletizace = "163E07D0-AEAC-4590-9653-941F688ADF91";
inline const char* const kDoplnVyrCis = "556E586F-27B0-45D2-B207-9D5E261BE847";
inline const char* const kSmazatManJed = "543EF0D1-0C42-44D6-A2A7-6354F5FBB259";

inline host::ResultSet Radky(std::vector<std::string> sloupce, std::vector<std::vector<com::Variant>> radky) {
  return host::ResultSet{std::move(sloupce), std::move(radky)};
}
inline com::Variant T(const char* text) {
  return com::Variant::fromUtf8(text);
}
inline com::Variant I(int v) {
  return com::Variant(std::int32_t(v));
}

class PrijemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ZapojPlugin();
    db.setEnvironment({.hasLanguages = true, .language = 1, .language2 = -1, .hasLegislation = true});
    db.answerPattern("IF EXISTS\\(SELECT\\*FROM TabPluginInfo.*",
                     {Radky({"V", "OK"}, {{T("020020170914"), I(1)}})});
  }

  //! Runs the command with this GUID (without braces) on browse 45; the failure text, empty on success.
  std::string spust(const char* guid) {
    db.answer(sklad_test::DotazGuid(12), {Radky({"GUID"}, {{T(guid)}})});
    host::HostState s;
    s.browse = 45;
    s.view = "TabPohybyZbozi";
    s.command = 12;
    s.currentId = radek;
    s.marked = oznacene;
    host_test::TSpojeni spojeni(db, s, answers);
    pocetDialogu = 0;
    obui::ScopedModalDriver r([&](QDialog& d) {
      ++pocetDialogu;
      return ridic ? ridic(d) : host::answerDialog(spojeni.answers, d);
    });
    std::string chyba;
    try {
      Spust(spojeni.H());
    } catch (const EPlgChyba& e) {
      chyba = e.what();
    }
    zaznam = Kroky(spojeni.transcript);
    return chyba;
  }

  //! What the host did after the command's GUID was read, as "op: argument" lines; SQL as its text.
  static std::vector<std::string> Kroky(const host::Transcript& t) {
    return sklad_test::KrokyPoGuidu(
        t, [](const std::string& op, const nlohmann::json& a) -> std::optional<std::string> {
          if (op == "Obnov" || op == "Informace" || op == "Chyba" || op == "OznaceneDoTabulky")
            return op + ": " + (a[0].is_string() ? a[0].get<std::string>() : a[0].dump());
          if (op == "VyberZaznamy" || op == "Tisk" || op == "OtevriPrehled") {
            std::string s = op + ":";
            for (const auto& x : a) s += " " + (x.is_string() ? x.get<std::string>() : x.dump());
            return s;
          }
          return std::nullopt;
        });
  }

  host::ScriptedDatabase db;
  host::Answers answers;
  com::Variant radek = I(501);
  std::vector<std::int64_t> oznacene;
  std::function<int(QDialog&)> ridic;
  int pocetDialogu = 0;
  std::vector<std::string> zaznam;
};

}  // namespace prijem_test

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
    db.answer("SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=12",
              {Radky({"GUID"}, {{T(guid)}})});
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
    std::vector<std::string> out;
    bool po = false;
    for (const nlohmann::json& e : t.entries()) {
      const std::string op = e.value("op", "");
      const nlohmann::json& a = e["args"];
      if (op == "OtevriSQL" || op == "SpustSQL") {
        const std::string sql = a[0].get<std::string>();
        if (sql.rfind("SELECT CAST(CAST(GUID", 0) == 0) {
          po = true;
          continue;
        }
        // The base forms read the host's code formats; that is theirs, not the action's.
        if (po && sql != "SELECT * FROM TabHGlob") out.push_back(sql);
      } else if (!po) {
        continue;
      } else if (op == "Obnov" || op == "Informace" || op == "Chyba" || op == "OznaceneDoTabulky") {
        out.push_back(op + ": " + (a[0].is_string() ? a[0].get<std::string>() : a[0].dump()));
      } else if (op == "VyberZaznamy" || op == "Tisk" || op == "OtevriPrehled") {
        std::string s = op + ":";
        for (const auto& x : a) s += " " + (x.is_string() ? x.get<std::string>() : x.dump());
        out.push_back(s);
      }
    }
    return out;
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

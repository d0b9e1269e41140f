#include "SkladTestPomocne.h"

#include <QDialog>

#include "DialogAnswers.h"
#include "HostTestPomocne.h"
#include "QtApp.h"
#include "plgSpust.h"
#include "plgVerze.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"

using nlohmann::json;

namespace sklad_test {

std::string DotazGuid(int kod) {
  return "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=" +
         std::to_string(kod);
}

host::ResultSet Radek(std::vector<std::string> sloupce, std::vector<com::Variant> hodnoty) {
  return host::ResultSet{std::move(sloupce), {std::move(hodnoty)}};
}

host::ResultSet RadekGuid(const std::string& guid) {
  return Radek({"GUID"}, {T(guid.substr(1, guid.size() - 2))});
}

host::BatchResult TSGuidem::execute(const std::string& sql) {
  if (sql == DotazGuid(1)) return host::BatchResult{{RadekGuid(FGuid)}};
  if (sql.rfind("IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r", 0) == 0)
    return host::BatchResult{{Radek({"VerzePluginu", "ZmenyOK"}, {T(TextVerze(6)), I(1)})}};
  return FDb.execute(sql);
}

void SkladTest::SetUp() {
  TestApp();
  ZapojPlugin();
}

TBeh SkladTest::spust(host::Database& databaze, int prehled, const std::string& view,
                      const std::string& guid) {
  TSGuidem sGuidem(databaze, guid);
  host::HostState s;
  s.browse = prehled;
  s.view = view;
  s.command = 1;
  s.currentId = radek;
  s.marked = oznacene;
  s.warehouse = sklad;
  TBeh beh;
  {
    host_test::TSpojeni spojeni(sGuidem, s, answers);
    obui::ScopedModalDriver r([&spojeni](QDialog& d) {
      spojeni.transcript.record("Dialog", json::array({d.objectName().toStdString()}));
      return host::answerDialog(spojeni.answers, d);
    });
    try {
      Spust(spojeni.H());
    } catch (const EPlgChyba& e) {
      beh.chyba = e.what();
    }
    bool po = false;
    for (const json& e : spojeni.transcript.entries()) {
      const std::string op = e.value("op", "");
      const json& a = e["args"];
      if (op == "OtevriSQL" || op == "SpustSQL") {
        const std::string sql = a[0].get<std::string>();
        if (sql == DotazGuid(1)) {
          po = true;
          continue;
        }
        // Every dialog makes sure the host-wide settings are read; the scripted database has none.
        if (po && sql != "SELECT * FROM TabHGlob") beh.kroky.push_back(sql);
      } else if (!po) {
        continue;
      } else if (op == "Obnov") {
        beh.kroky.push_back("Obnov " + a[0].dump());
      } else if (op == "Informace" || op == "Chyba") {
        beh.kroky.push_back(op + " " + a[0].get<std::string>());
      } else if (op == "Tisk") {
        beh.kroky.push_back("Tisk " + a[0].dump() + " " + a[1].dump() + " " + a[2].get<std::string>());
      } else if (op == "OtevriPrehled") {
        beh.kroky.push_back("OtevriPrehled " + a[0].dump() + " " + a[1].get<std::string>());
      } else if (op == "OznaceneDoTabulky") {
        beh.kroky.push_back("OznaceneDoTabulky " + a[0].get<std::string>());
      } else if (op == "VyberZaznam") {
        beh.kroky.push_back("VyberZaznam " + a[0].dump() + " " + a[1].get<std::string>() + " " +
                            a[3].get<std::string>() + " " + a[4].get<std::string>());
      } else if (op == "Dialog") {
        beh.kroky.push_back("Dialog " + a[0].get<std::string>());
      }
    }
  }
  return beh;
}

}  // namespace sklad_test

#include "SkladTestPomocne.h"

#include <QDialog>

#include "DialogAnswers.h"
#include "HostTestPomocne.h"
#include "QtApp.h"
#include "plgSpust.h"
#include "plgVerze.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"
#include "wms/KrokyPoGuidu.h"

using nlohmann::json;

namespace sklad_test {

host::ResultSet Radek(std::vector<std::string> sloupce, std::vector<com::Variant> hodnoty) {
  return host::ResultSet{std::move(sloupce), {std::move(hodnoty)}};
}

host::ResultSet RadekGuid(const std::string& guid) {
  // Cuts off the first and the last character, the braces, because the look-up's CAST to text
  // yields a GUID without them. An empty guid would make substr throw.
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
    beh.kroky = KrokyPoGuidu(
        spojeni.transcript, [](const std::string& op, const json& a) -> std::optional<std::string> {
          if (op == "Obnov") return "Obnov " + a[0].dump();
          if (op == "Informace" || op == "Chyba") return op + " " + a[0].get<std::string>();
          if (op == "Tisk") return "Tisk " + a[0].dump() + " " + a[1].dump() + " " + a[2].get<std::string>();
          if (op == "OtevriPrehled") return "OtevriPrehled " + a[0].dump() + " " + a[1].get<std::string>();
          if (op == "OznaceneDoTabulky") return "OznaceneDoTabulky " + a[0].get<std::string>();
          if (op == "VyberZaznam")
            return "VyberZaznam " + a[0].dump() + " " + a[1].get<std::string>() + " " +
                   a[3].get<std::string>() + " " + a[4].get<std::string>();
          if (op == "Dialog") return "Dialog " + a[0].get<std::string>();
          return std::nullopt;
        });
  }
  return beh;
}

}  // namespace sklad_test

// The pictures of the configuration editor and of the manual realization's result list, each over a scripted
// database of its own with sample contents.
#include <QListWidget>

#include "HostSession.h"
#include "ScriptedDatabase.h"
#include "SnimkyPomocne.h"
#include "TAkceList.h"
#include "konfigurace/TedKonfigurace.h"
#include "plgDefVorkan.h"
#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgSqlLiteraly.h"
#include "plgVerze.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"

namespace snimky {

namespace {

using com::Variant;

// One row whose columns have empty names, so it suits readers that go by position. The names are
// sized first, because the values are moved away in the next statement.
host::ResultSet Radek(std::vector<Variant> hodnoty) {
  std::vector<std::string> sloupce(hodnoty.size());
  return host::ResultSet{std::move(sloupce), {std::move(hodnoty)}};
}
Variant Cislo(long long v) {
  return Variant(static_cast<std::int64_t>(v));
}
Variant Text(const std::string& v) {
  return Variant::fromUtf8(v);
}

// Opens the editor over a record built in memory. `modul` decides whether the category view looks
// registered and which file name the picture gets.
void Editor(bool modul) {
  host::ScriptedDatabase db;
  db.answer(
      "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where "
      "NazevSys=N'hvw_Vorkan_KategorieManJed'), 0)",
      {Radek({Cislo(modul ? 100201 : 0)})});
  db.answer(
      "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'), "
      "0)",
      {Radek({Cislo(100200)})});
  // The key is the whole statement, its trailing blank included. K1, P2, 12 and 14 in these four
  // answers are the values loaded into the record below, so change them together.
  db.answer("SELECT Kategorie FROM hvw_Vorkan_KategorieManJed WHERE Kategorie=N'K1' ", {Radek({Text("K1")})});
  db.answer("SELECT Kategorie FROM hvw_Vorkan_KategorieManJed WHERE Kategorie=N'P2' ", {Radek({Text("P2")})});
  db.answer("SELECT ID,Nazev FROM TabFormDef WHERE ID=12 ",
            {Radek({Cislo(12), Text("Štítek krabice SSCC")})});
  db.answer("SELECT ID,Nazev FROM TabFormDef WHERE ID=14 ", {Radek({Cislo(14), Text("Etiketa balení A6")})});
  host::Transcript transcript;
  host::Answers answers;
  auto session = host::HostSession::create({}, db, transcript, answers);
  const TOrbeno H(session.get());

  TplgQuery zaznam;
  // The order matters: the fields come from the catalog's definition, then a row is inserted, and
  // only then can values be loaded by field name.
  zaznam.VytvorPole(*Katalog().DefiniceTabulky(tGTabKonfigurace));
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("ID"), Cislo(0));
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("Kategorie1Rad"), Text("K1"));
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("Kategorie2Rad"), Text("P2"));
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("TiskFormManJed"), Cislo(12));
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("TiskFormBal"), Cislo(14));
  TplgQuery::NactiHodnotu(zaznam.PoleJmenem("SkladyVC"), Text(",001,020,100,"));
  TedKonfigurace f(nullptr, H, nullptr, zaznam);
  f.show();
  if (modul) f.lbSkladyVC->setCurrentRow(1);
  Uloz(f, modul ? "TedKonfigurace" : "TedKonfigurace_bezModulu");
}

// The manual realization of three marked queue records, one of them failing, run through the entry.
void RucniRealizace() {
  host::ScriptedDatabase db;
  db.setEnvironment({.hasLanguages = true, .language = 1, .language2 = -1, .hasLegislation = true});
  const std::string jmeno = SqlNStr("PlugVorkan62UniKaprolint");
  db.answer("IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=" + jmeno +
                ")\rSELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=" + jmeno +
                "\rELSE\rSELECT N'000000000000', CAST(0 AS INT)",
            {Radek({Text(TextVerze(6)), Cislo(1)})});
  // 901 is the command set in the host state below; this answer gives the GUID that belongs to it.
  db.answer("SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=901",
            {Radek({Text("A9D307D7-BED8-4D7B-B8E1-A009FF83BB19")})});
  // Picks marked records whose state is null or 1. The test of PocetPokusu sits inside an SQL
  // comment and limits nothing, but it is part of the text to be matched and has to stay.
  const std::string cekajici =
      " where (StavRealizace is null or (StavRealizace=1 /*and isnull(PocetPokusu, 0)<3*/)) and ID in "
      "(select "
      "ID from #OznId)";
  // The same count is asked for repeatedly, so each rule serves once: 3, 2, 1 and finally 0, as if
  // the queue were being emptied.
  for (int pocet : {3, 2, 1, 0}) {
    host::ScriptedRule r;
    r.exact = "select count(*) from GTabOpozdenaRealizace" + cekajici;
    r.results = {Radek({Cislo(pocet)})};
    r.times = 1;
    db.add(std::move(r));
  }
  const std::vector<std::pair<int, std::string>> zaznamy = {
      {11, ""}, {12, "Nedostatek zboží na skladě 001 (položka 3)."}, {13, ""}};
  // The statement for the next ID is the same text for all three records, hence one single-use
  // rule for each, in the order 11, 12, 13. The other answers carry an id in their text and need
  // no limit.
  for (const auto& [id, chyba] : zaznamy) {
    host::ScriptedRule r;
    r.exact = "select top 1 ID from GTabOpozdenaRealizace with (tablockx)" + cekajici;
    r.results = {Radek({Cislo(id)})};
    r.times = 1;
    db.add(std::move(r));
    // Record 11 belongs to document 511; -1 is what the isnull gives for a missing
    // IDPohybManJedPrevod, and 0 asks for no following document. The document's number is then
    // answered as "000411".
    db.answer(
        "select IDDokZbo, isnull(IDPohybManJedPrevod, -1), convert(int, RealizovatNavazDoklad) from "
        "GTabOpozdenaRealizace where ID=" +
            std::to_string(id),
        {Radek({Cislo(500 + id), Cislo(-1), Cislo(0)})});
    db.answer(
        "select right(N'000000'+convert(nvarchar(max), PoradoveCislo), 6) from TabDokladyZbozi where ID=" +
            std::to_string(500 + id),
        {Radek({Text("0004" + std::to_string(id))})});
    // This key is a regular expression, so the brackets of nvarchar(max) are escaped, and the "\r"
    // after the id ends the number. A null answer means success; record 12 returns its error text.
    db.answerPattern("declare @ret int, @chyba nvarchar\\(max\\).* where ID=" + std::to_string(id) + "\r.*",
                     {Radek({chyba.empty() ? Variant::null() : Text(chyba)})});
  }
  host::HostState s;
  s.browse = 100005;
  s.view = "hvw_GTabOpozdenaRealizace";
  s.command = 901;
  s.currentId = Cislo(11);
  // The same three ids as in the scripted records; the count rules above start at 3 for them.
  s.marked = {11, 12, 13};
  host::Transcript transcript;
  host::Answers answers;
  auto session = host::HostSession::create(s, db, transcript, answers);
  // Set before Spust, because the result list opens modally during that call and has to be
  // photographed and closed from here.
  obui::ScopedModalDriver seznam([](QDialog& d) {
    Uloz(d, "TAkceList_RealizaceDokladu");
    return int(QDialog::Accepted);
  });
  ZapojPlugin();
  Spust(TOrbeno(session.get()));
}

}  // namespace

void SnimkyRealizace(const TOrbeno&) {
  Editor(true);
  Editor(false);
  RucniRealizace();
}

}  // namespace snimky

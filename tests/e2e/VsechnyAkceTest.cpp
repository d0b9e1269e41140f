// Every action that the plug-in's action sets register, started once through orbeno-host on a simulated
// database into which the plug-in was installed, with the host's data model and a little data: each one,
// run by the command the installation registered, reaches the first step of its own (a statement, a
// message, a question, a selection, a browse it opens or a dialog) instead of doing nothing or ending in
// "Neznámá akce!", and every batch it sends runs on the server without an error. The actions are those
// the action sets themselves register for the browses and external action definitions of the catalogs, as
// the entry creates them; an action without an expectation below, or an expectation without its action,
// fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "HostTestPomocne.h"
#include "OrbenoHostFixture.h"
#include "SimDatabase.h"
#include "plgAkce.h"
#include "plgTridy.h"
#include "plgZapojeni.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace vsechny_akce_test {
namespace {

//! One action as its set registers it, with the browse the entry dispatches it from.
struct TRegistrovana {
  std::string guid, nazevSys, trida;
  //! Host browse number; 0 for a plug-in browse.
  int prehled = 0;
  //! The plug-in browse's view; empty for a host browse.
  std::string view;
};

//! The actions of every action set the catalogs name: each plug-in browse's set and each external action
//! definition's set, created as the entry creates them.
std::vector<TRegistrovana> RegistrovaneAkce() {
  ZapojPlugin();
  host_test::TKatalogVorkan katalog;
  host::ScriptedDatabase db;
  host_test::TSpojeni spojeni(db);
  std::vector<TRegistrovana> akce;
  auto pridej = [&](const TplgVytvoreniAkci& v, int prehled, const std::string& view) {
    if (v.JmenoTridy.empty()) return;
    std::unique_ptr<TplgAkcePrehledu> sada =
        RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(v.JmenoTridy, v);
    for (const auto& a : sada->SeznamAkci())
      akce.push_back({a->GUID, a->NazevSys, v.JmenoTridy, prehled, view});
  };
  for (const TplgVychoziNastaveniBrowse& b : katalog.kat.Browse)
    if (b.SelfIdent != bZadny)
      pridej(Create(spojeni.H(), katalog.kat, b.SelfIdent, b.EditorClass), 0, b.JmenoView);
  for (const TplgExtAkceDef& d : katalog.kat.ExtAkce)
    if (d.BrowseID != 0) pridej(CreateTab(spojeni.H(), katalog.kat, d), d.BrowseID, "");
  return akce;
}

//! What shows that an action did its first step.
enum TDruhKroku {
  kDavka,    //!< a batch the action sent contains the text
  kZprava,   //!< the host's information message shows exactly the text
  kDotaz,    //!< the host's question asks exactly the text
  kVyber,    //!< the host's single-record selection was called with these arguments (JSON)
  kPrehled,  //!< a browse opened with these arguments (JSON)
  kDialog,   //!< a plug-in dialog opened: the host printed these lines
};

struct TOcekavani {
  const char* guid;
  const char* nazevSys;
  //! Host browse number, or 0 with the plug-in browse's view.
  int prehled;
  const char* view;
  //! A script run on the database before the action (beyond the data all actions share), "" for none.
  std::string priprava;
  //! Row, marked rows, warehouse.
  std::string parametry;
  TDruhKroku druh;
  std::string krok;
};

const std::string kSklad = "--warehouse 001 ";

// The data every action finds: warehouse 001 with location 1, goods 1 on stock card 1 with batches 1 and 2;
// receipt 1, realized, with item 1, and receipt 2, unrealized, with item 2; production order 1 with its
// material line; inventory 1 of 001 with item 1; the login's relocation request 1 from warehouse 100 and
// queue row 1 of the deferred realization.
const char* const kSpolecnaData =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'001', N'Hlavní')\n"
    "INSERT TabUmisteni(Kod, IDSklad, Nazev) VALUES(N'A-01', N'001', N'Regál A')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'001', 1, 10)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S1', 4), (1, N'S2', 6)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, Realizovano) VALUES(0, N'001', 1), (0, N'001', 0)\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi, SkutecneDatReal) VALUES\n"
    " (1, 1, 0, 5, '20250101'), (2, 1, 0, 5, NULL)\n"
    "INSERT TabPrikaz(Rada, StavPrikazu, KmenoveStredisko, IDTabKmen) VALUES(N'R1', 20, N'001', 2)\n"
    "INSERT TabPrKVazby(IDPrikaz, Doklad, nizsi, mnozstvi, Sklad, Prednastaveno) VALUES(1, 10, 1, 2, N'001', "
    "1),\n"
    " (1, 20, 2, 1, N'001', 1)\n"
    "INSERT TabInvHead(IDSklad, Popis) VALUES(N'001', N'Roční')\n"
    "INSERT TabInvItem(IDDoklad, IDSklad, IDKmenZbozi, SkupZbo, RegCis, Nazev1) VALUES(1, 1, 1, N'A', N'R1', "
    "N'Šroub')\n"
    "INSERT GTabPozadNaPreskladDoVyroby(IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
    "MnozstviPreskl)\n"
    " VALUES(1, 10, 1, N'100', N'001', 4, 0)\n"
    "INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad) VALUES(2, 0)\n";

// One observable step per action, from the description of each action.
const std::vector<TOcekavani>& Ocekavani() {
  static const std::vector<TOcekavani> o = {
      // Receipt items (host browse 45): item 1 is realized.
      {"{33C1D549-ED23-4258-8BCC-87CCDB5E2C21}", "ActionNovaSarze", 45, "", "", "--row 1", kDavka,
       "select case when exists(select * from TabPohybyZbozi where ID=1 and SkutecneDatReal is not null) "
       "then 1 else 0 end"},
      {"{163E07D0-AEAC-4590-9653-941F688ADF91}", "ActionPaletizace", 45, "", "", "--row 1", kDialog,
       "dialog TfrmPaletizace \"Paletizace\""},
      {"{556E586F-27B0-45D2-B207-9D5E261BE847}", "ActionDoplnVyrCis", 45, "", "", "--row 1 --marked 1",
       kZprava, "Akce byla dokončena."},
      {"{543EF0D1-0C42-44D6-A2A7-6354F5FBB259}", "ActionSmazatManJed", 45, "", "", "--row 1 --marked 1",
       kZprava, "Akce byla provedena."},
      // Stock, serial and batch numbers, inactive pallets: labels are allowed in no warehouse yet.
      {"{2073150F-760A-405A-8B53-E97A24C0A3B3}", "ActionGenNovouManJed", 8, "", "", kSklad + "--row 1",
       kZprava, "Na tomto skladě není možné generovat štítky"},
      {"{E2552A77-EDB4-45AA-B1AF-B4E25EA61473}", "ActionGenerujStitek", 75, "",
       "UPDATE GTabKonfiguraceUniKaprolint SET SkladyVC = N',001,' WHERE ID = 0", kSklad + "--row 1", kZprava,
       "Není nastaven tiskový formulář v konfiguraci pluginu."},
      {"{59FB6BD3-C68C-4B22-945F-5CFD98648E74}", "ActionAktivuj", 75, "", "", "--row 1 --marked 1,2", kDavka,
       "update TabVyrCS_EXT set _Blokovano=1 where ID in (select ID from #Oznacene)"},
      {"{6879DA1E-B194-45E1-AA16-46C8DC6A06E0}", "ActionDeaktivuj", 75, "", "", "--row 1 --marked 1,2",
       kDavka, "update TabVyrCS_EXT set _Blokovano=0 where ID in (select ID from #Oznacene)"},
      {"{EDED82FB-0837-426F-85CE-EF77C645EF66}", "ActionGenPaletStitku", 0,
       "hvw_Vorkan_ManJed_NeaktivniPalety", "", kSklad, kDialog,
       "\"Počet generovaných paletových štítků\"\n  label: Počet"},
      // Dispatch and bulk flags: document 2 is a receipt.
      {"{4DBED83F-6F8D-4133-8441-0E6F57331BED}", "ActionUvolnitKVychystani", 18, "", "", "--row 2", kZprava,
       "Nejedná se o výdejku."},
      {"{BF8F2B15-968E-4FF3-BD6B-E19B6C16F399}", "ActionHromNastKoduUlicky", 542, "", "", "--row 1", kDialog,
       "\"Hromadná změna\"\n  label: Kód uličky retraku"},
      {"{535AB1D7-2ADA-4675-88F2-BB39AF2C9C2B}", "ActionHromadnaZmena", 2, "", "", "--row 1 --marked 1",
       kDialog, "\"Hromadná změna\"\n  tab PageControl1: Hromadná změna\n  check chkCheck: [ ] Nové WMS"},
      // Production supply.
      {"{D3785200-1781-42B1-9905-768371FF47E2}", "ActionDelete", 0, "hvw_GTabPozadNaPreskladDoVyroby", "",
       "--row 1", kDotaz, "Opravdu si přejete smazat aktuální záznam ?"},
      // The login's newest request comes from warehouse 100.
      {"{BA459C82-8E64-45AC-A19A-6654EEC2C9BF}", "ActionNovy", 0, "hvw_GTabPozadNaPreskladDoVyroby", "", "",
       kVyber,
       R"j([4, "Cislo", "100", "exists(select * from TabStrom_EXT se where se.ID=TabStrom.ID and _SkladVyroba=1 and isnull(_SkladMaterialuVyroba, N'')<>N'')", "Výběr skladu", "", ""])j"},
      {"{86288665-D5A7-4844-B26E-92E1335BCCD2}", "ActionUzavreniPozadavku", 0,
       "hvw_GTabPozadNaPreskladDoVyroby", "", "--row 1 --marked 1", kDavka,
       "update GTabPozadNaPreskladDoVyroby set Mnozstvi=MnozstviPreskl where ID in (select ID from "
       "#Oznacene) "},
      {"{9FD33862-D207-4CA0-8E48-83B3ACADA24C}", "ActionGenerovatPozadavekPreskladneni", 0,
       "hvw_GTabPreskladneniAZajisteni", "", "--row 1 --marked 1", kZprava, "Generování bylo dokončeno."},
      // Two rows of the login's worksheet for the order's two components, both marked.
      {"{54D39BD8-A8B8-492E-A286-0DE2CAF110CC}", "ActionGenerovatPozadavekPreskladneniMnozstvi", 0,
       "hvw_GTabPreskladneniAZajisteni",
       "INSERT GTabPreskladneniAZajisteni(IDPrikaz, IDStroje, nizsi, Sklad, PozadMnozstvi, "
       "ZbyvaKPreskladneni, Stav)\n"
       " VALUES(1, 1, 1, N'001', 4, 4, 0), (1, 1, 2, N'001', 6, 6, 0)",
       "--row 1 --marked 1,2", kZprava, "Je výbráno více jak 1 materiál."},
      // The packaging browse is the module's third (Cislo 3), the handling units its first.
      {"{E0693AA6-CA2E-4BFF-AD61-5147BE04C03B}", "ActionPriraditBaleni", 11011, "", "", "--row 1", kVyber,
       R"([100003, "ID", null, "IDNadrazene is null and KodBaleni is not null", "Balící štítky", "", ""])"},
      {"{E38968BE-54DB-40D4-859B-B9BA9B0DBA83}", "ActionZobrazManJed", 11011, "", "", "--row 1", kPrehled,
       R"j([100001, "hvw_Vorkan_ManJed.ID in (select ID from GTabVazbaManJedDoklad where IDPrikaz=1)"])j"},
      // Deferred realization and inventories.
      {"{042302DD-AC33-4C36-B01E-A8B80FFF0505}", "ActionOdlozenaRealizace", 0, "hvw_GTabOpozdenaRealizace",
       "", "", kDavka, "exec dbo.duv_opozdenaRealizacePrijemVydejHromadne"},
      {"{A9D307D7-BED8-4D7B-B8E1-A009FF83BB19}", "ActionRealizovatRucne", 0, "hvw_GTabOpozdenaRealizace", "",
       "--row 1 --marked 1", kDavka,
       "select count(*) from GTabOpozdenaRealizace where (StavRealizace is null or (StavRealizace=1 /*and "
       "isnull(PocetPokusu, 0)<3*/)) and ID in (select ID from #OznId)"},
      {"{4F507A58-1913-48E0-A912-64080B98148B}", "ActionDoplnVyrCisPrijVyd", 453, "", "",
       "--row 1 --marked 1", kZprava, "Akce byla dokončena."},
      {"{3C5A50F6-B314-4B40-863D-CF644A34CB01}", "ActionZneaktivniKorekci", 453, "", "", kSklad, kZprava,
       "Akce byla dokončena"},
      // Warehouse 001 as a production warehouse.
      {"{D131A151-A516-4B82-A73F-7E4C2BF13B20}", "ActionDoplnInvMnozstvi", 453, "",
       "INSERT TabStrom_EXT(ID, _SkladVyroba) VALUES(1, 1)", kSklad + "--row 1", kZprava,
       "Nelze spustit nad výrobním skladem."},
      {"{1E26D557-A946-40FC-86A9-FAB617570F5A}", "ActionNaplnitVS", 454, "", "", "--row 1 --marked 1", kDavka,
       "exec dbo.duv_doplnitVirtStavSkladu"},
      // The configuration browse's editor.
      {"{201E0B44-7901-475E-80DA-962304CBDBC9}", "ActionEdit", 0, "hvw_GTabKonfiguraceUniKaprolint", "",
       "--row 0", kDialog, "dialog TedKonfigurace \"Konfigurace\""},
  };
  return o;
}

struct VsechnyAkce : e2e::WarehouseHost {
  struct TBeh {
    int status = -1;
    std::string out, err;
    std::vector<json> prepis;
  };

  //! The installed plug-in on the host's data model with the data all actions share, kept in base.json.
  void PripravZaklad() {
    prepare(kSpolecnaData);
    fs::copy_file(dir / "state.json", dir / "base.json", fs::copy_options::overwrite_existing);
  }

  //! Starts the action on a fresh copy of the shared data, after its own script, by the TabExtKom ID the
  //! installation gave it on its browse (a plug-in browse by the number the installation gave its view);
  //! the transcript's batches go to the grammar check.
  TBeh Spust(const TRegistrovana& a, const TOcekavani& o) {
    fs::copy_file(dir / "base.json", dir / "state.json", fs::copy_options::overwrite_existing);
    TBeh b;
    if (!o.priprava.empty()) {
      const e2e::HostRun s = sql(o.priprava);
      EXPECT_EQ(s.status, 0) << s.err;
    }
    std::string prehled = std::to_string(a.prehled);
    if (a.prehled == 0) {
      const std::vector<std::string> r =
          rows("SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'" + a.view + "'");
      EXPECT_EQ(r.size(), 1u) << a.view;
      if (r.size() != 1) return b;
      prehled = r[0];
    }
    const std::vector<std::string> id =
        rows("SELECT ID FROM TabExtKom WHERE IdBrowse = " + prehled +
             " AND CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36)) = N'" +
             a.guid.substr(1, a.guid.size() - 2) + "'");
    EXPECT_EQ(id.size(), 1u) << a.guid;
    if (id.size() != 1) return b;
    const std::string pohled = a.view.empty() ? "" : " --view " + a.view;
    const e2e::HostRun r = run("--browse " + prehled + pohled + " --command " + id[0] + " " + o.parametry);
    b.status = r.status;
    b.out = r.out;
    b.err = r.err;
    b.prepis = lastTranscript;
    return b;
  }
};

//! Whether the run shows the expected step.
bool UdelalKrok(const VsechnyAkce::TBeh& b, const TOcekavani& o) {
  // The host prints each dialog as it opens.
  if (o.druh == kDialog) return (b.out + b.err).find(o.krok) != std::string::npos;
  const json argumenty = o.druh == kVyber || o.druh == kPrehled ? json::parse(o.krok) : json();
  for (const json& l : b.prepis) {
    const std::string op = l.value("op", "");
    if (!l.contains("args") || !l["args"].is_array()) continue;
    const json& args = l["args"];
    switch (o.druh) {
      case kDavka:
        if ((op == "SpustSQL" || op == "OtevriSQL") && !args.empty() && args[0].is_string() &&
            args[0].get<std::string>().find(o.krok) != std::string::npos)
          return true;
        break;
      case kZprava:
        if (op == "Informace" && !args.empty() && args[0] == o.krok) return true;
        break;
      case kDotaz:
        if (op == "Dotaz" && !args.empty() && args[0] == o.krok) return true;
        break;
      case kVyber:
        if (op == "VyberZaznam" && args == argumenty) return true;
        break;
      case kPrehled:
        if ((op == "OtevriPrehled" || op == "OtevriPrehledCislo") && args == argumenty) return true;
        break;
      case kDialog:
        break;
    }
  }
  return false;
}

TEST_F(VsechnyAkce, EveryActionOfEveryRegisteredSetHasAnExpectation) {
  const std::vector<TRegistrovana> akce = RegistrovaneAkce();
  // The sets that register actions: the thirteen warehouse sets, and the framework's set of the
  // configuration browse whose only action is the standard Edit.
  std::set<std::string> tridy;
  for (const TRegistrovana& a : akce) tridy.insert(a.trida);
  EXPECT_EQ(tridy, (std::set<std::string>{"TdmPlgVorkan_PolozkyPrijemky", "TdmPlgVorkan_StavSkladu",
                                          "TdmPlgVorkan_VyrCS", "TdmPlgVorkan_NeaktivniStitky",
                                          "TdmPlgVorkan_DokZboVydej", "TdmPlgVorkan_Umisteni",
                                          "TdmPlgVorkan_KmenZbozi", "TdmPlgVorkan_PozadNaPreskladDoVyroby",
                                          "TdmPlgVorkan_PreskladneniAZajisteni", "TdmPlgVorkan_Prikaz",
                                          "TdmPlgVorkan_OdlozenaRealizace", "TdmPlgVorkan_Inventury",
                                          "TdmPlgVorkan_PolozkyInventury", "TplgAkcePrehledu_Vorkan"}));

  std::set<std::string> registrovane, ocekavane;
  for (const TRegistrovana& a : akce) EXPECT_TRUE(registrovane.insert(a.guid).second) << a.guid << " twice";
  for (const TOcekavani& o : Ocekavani()) EXPECT_TRUE(ocekavane.insert(o.guid).second) << o.guid << " twice";
  for (const TRegistrovana& a : akce)
    EXPECT_TRUE(ocekavane.count(a.guid))
        << a.trida << "." << a.nazevSys << " " << a.guid << " is registered but has no expectation";
  for (const TOcekavani& o : Ocekavani())
    EXPECT_TRUE(registrovane.count(o.guid))
        << o.nazevSys << " " << o.guid << " is expected but not registered";
}

TEST_F(VsechnyAkce, EachRegisteredActionRunThroughTheHostReachesItsFirstStep) {
  std::map<std::string, const TOcekavani*> podleGuid;
  for (const TOcekavani& o : Ocekavani()) podleGuid[o.guid] = &o;
  PripravZaklad();
  for (const TRegistrovana& a : RegistrovaneAkce()) {
    SCOPED_TRACE(a.trida + "." + a.nazevSys + " " + a.guid);
    auto it = podleGuid.find(a.guid);
    if (it == podleGuid.end()) continue;  // reported by the test above
    const TOcekavani& o = *it->second;
    // The expectation names the action and the browse the action is registered for.
    EXPECT_EQ(a.nazevSys, o.nazevSys);
    EXPECT_EQ(a.prehled, o.prehled);
    EXPECT_EQ(a.view, o.view);

    const TBeh b = Spust(a, o);
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.err.find("Neznámá akce!"), std::string::npos) << b.err;
    ASSERT_FALSE(b.prepis.empty());
    EXPECT_EQ(b.prepis.back(), (json{{"status", "ok"}, {"text", ""}}));
    for (const json& l : b.prepis) EXPECT_NE(l.value("op", ""), "Chyba") << l.dump();
    EXPECT_TRUE(UdelalKrok(b, o)) << "expected step: " << o.krok << "\nstdout:\n"
                                  << b.out << "\nstderr:\n"
                                  << b.err;
  }
}

}  // namespace
}  // namespace vsechny_akce_test

namespace vsechny_akce_test {
namespace {

// A silent installation into an empty simulated database registers in TabExtKom exactly the actions the
// action sets register, each on its browse: a host browse by its number, a plug-in browse by the number the
// installation gave its view (Cislo + 100000).
TEST_F(VsechnyAkce, AnInstallationRegistersEveryActionOnItsBrowse) {
  const e2e::HostRun instalace =
      host("--database sim:state.json install --silent", "env -u DISPLAY QT_QPA_PLATFORM=offscreen ");
  ASSERT_EQ(instalace.status, 0) << instalace.err;

  std::set<std::pair<std::string, long long>> ocekavane;
  std::unique_ptr<host::SimDatabase> db = host::SimDatabase::open("sim:" + (dir / "state.json").string());
  for (const TRegistrovana& a : RegistrovaneAkce()) {
    long long prehled = a.prehled;
    if (prehled == 0) {
      const host::BatchResult r =
          db->execute("SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'" + a.view + "'");
      ASSERT_EQ(r.resultSets.at(0).rows.size(), 1u) << a.view;
      prehled = r.resultSets[0].rows[0][0].toInt64();
    }
    ocekavane.insert({a.guid.substr(1, a.guid.size() - 2), prehled});
  }
  const host::BatchResult r = db->execute(
      "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36)), IdBrowse FROM TabExtKom WHERE Typ = 3");
  std::set<std::pair<std::string, long long>> registrovane;
  for (const auto& radek : r.resultSets.at(0).rows)
    registrovane.insert({radek.at(0).toUtf8(), radek.at(1).toInt64()});
  EXPECT_EQ(registrovane, ocekavane);
  EXPECT_EQ(r.resultSets[0].rows.size(), ocekavane.size());
  // No action set was missing when the installation asked for the registration texts.
  EXPECT_EQ(instalace.out.find("v této verzi pluginu není"), std::string::npos);
}

}  // namespace
}  // namespace vsechny_akce_test

// The plug-in's own cost outside the host's: loading the module and its first run call (self-check,
// preparation, gate), and a whole silent installation into an empty simulated database, for this
// plug-in's catalog and for synthetic catalogs of several times as many tables. The Qt application
// exists before anything is measured, as the host's does.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Answers.h"
#include "HostSession.h"
#include "PluginModule.h"
#include "SimDatabase.h"
#include "Transcript.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgKatalogText.h"
#include "plgPrikazInstalace.h"
#include "plgText.h"

namespace {

namespace fs = std::filesystem;

const char* const kTrida = "{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}";

fs::path CestaModulu() {
  if (const char* p = std::getenv("ORBENO_PLUGIN")) return p;
  return fs::path(ORBENO_BIN_DIR) / "PlugVorkan62UniKaprolint.so";
}

//! A host session over a database, as orbeno-host opens one for a call from the plug-in menu.
struct THostitel {
  host::Transcript transcript;
  host::Answers answers;
  com::ComPtr<host::HostSession> session;
  THostitel(host::Database& db, int kod) {
    host::HostState s;
    s.browse = 871;
    s.command = kod;
    session = host::HostSession::create(s, db, transcript, answers);
  }
  TOrbeno H() const { return TOrbeno(session.get()); }
};

//! This plug-in's catalog with `nasobek` - 1 further copies of every table: the same columns, keys,
//! defaults, checks, foreign keys (to the copy's own tables) and indexes, under names of their own. The
//! copies carry no triggers and no browses; the rest of the catalog stays as it is.
std::unique_ptr<TplgKatalog> Katalog(int nasobek) {
  auto k = std::make_unique<TplgKatalog>();
  NaplnKatalogVorkan(*k);
  const std::vector<std::optional<TplgTabulkaDef>> puvodni = k->Tabulky;
  const int pocet = static_cast<int>(puvodni.size()) - 1;
  for (int n = 1; n < nasobek; ++n) {
    const std::string pripona = "_K" + std::to_string(n);
    auto prejmenuj = [&](const std::string& tabulka) {
      for (int t = 1; t <= pocet; ++t)
        if (puvodni[t] && plg_katalog::StejneBezVelikosti(puvodni[t]->JmenoSys, tabulka))
          return tabulka + pripona;
      return tabulka;  // a host table
    };
    for (int t = 1; t <= pocet; ++t) {
      if (!puvodni[t]) {
        k->Tabulky.emplace_back();
        continue;
      }
      TplgTabulkaDef d = *puvodni[t];
      const std::string jmeno = d.JmenoSys;
      d.SelfIdent = static_cast<TplgTabulka>(k->Tabulky.size());
      d.JmenoSys = jmeno + pripona;
      if (d.Predek != tZadna) d.Predek += n * pocet;
      for (TplgConstraintTabulky& c : d.Constraints) {
        if (!c.JmenoSys.empty())
          c.JmenoSys = c.JmenoSys.find(jmeno) != std::string::npos ? NahradVse(c.JmenoSys, jmeno, d.JmenoSys)
                                                                   : c.JmenoSys + pripona;
        if (!c.CiziTabulka.empty()) c.CiziTabulka = prejmenuj(c.CiziTabulka);
      }
      d.TriggerBeforeDelete.clear();
      d.AfterCreateTable.clear();
      d.DefiniceTriggeru.clear();
      k->Tabulky.push_back(std::move(d));
    }
  }
  host::SimDatabase db;
  THostitel h(db, 0);
  k->PripravDefinice(h.H());
  return k;
}

//! A simulated database that adds up the time its batches take: the host's and the server's share, which
//! a real server spends in its own process.
class TMerenaDatabaze : public host::Database {
 public:
  explicit TMerenaDatabaze(host::SimDatabase& db) : FDb(db) {}
  void setEnvironment(const host::DatabaseEnvironment& env) override { FDb.setEnvironment(env); }
  host::BatchResult execute(const std::string& sql) override {
    const auto zacatek = std::chrono::steady_clock::now();
    struct Pricti {
      TMerenaDatabaze& d;
      std::chrono::steady_clock::time_point z;
      ~Pricti() { d.Sekundy += std::chrono::duration<double>(std::chrono::steady_clock::now() - z).count(); }
    } pricti{*this, zacatek};
    return FDb.execute(sql);
  }
  double Sekundy = 0;

 private:
  host::SimDatabase& FDb;
};

int PocetTabulek(const TplgKatalog& k) {
  int n = 0;
  for (const auto& t : k.Tabulky) n += t.has_value();
  return n;
}

// Loading the module, creating the plug-in object through its class factory and its first run call on an
// installed database: the catalogs' self-check and preparation, the languages, the version checks and the
// gate. The loader keeps the module mapped after it is closed (it has unique symbols), so a second load in
// the same process would not be a first one: each run is measured in a child process of its own, forked
// with the Qt application and the database ready.
void BM_NacteniAPrvniVolani(benchmark::State& state) {
  const fs::path modul = CestaModulu();
  host::SimDatabase db;
  // The installation runs in a child as well, so that this process never loads the module.
  {
    const pid_t dite = fork();
    if (dite == 0) {
      host::PluginModule m(modul.string());
      auto p = m.createPlugin(com::Guid::fromString(kTrida));
      THostitel instalace(db, -3);
      const bool ok = p->Spust(instalace.session.get()) == com::S_OK;
      db.save("bench-instalace.json");
      _exit(ok ? 0 : 1);
    }
    int stav = 0;
    waitpid(dite, &stav, 0);
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) {
      state.SkipWithError("the installation of the module failed");
      return;
    }
  }
  auto nainstalovana = host::SimDatabase::load("bench-instalace.json");
  fs::remove("bench-instalace.json");
  for (auto _ : state) {
    int roura[2];
    if (pipe(roura) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const pid_t dite = fork();
    if (dite == 0) {
      close(roura[0]);
      THostitel h(*nainstalovana, 0);
      const auto zacatek = std::chrono::steady_clock::now();
      bool ok;
      {
        host::PluginModule m(modul.string());
        auto p = m.createPlugin(com::Guid::fromString(kTrida));
        ok = p->Spust(h.session.get()) == com::S_OK;
      }
      const double sekundy =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count();
      const double zprava = ok ? sekundy : -1.0;
      const bool zapsano = write(roura[1], &zprava, sizeof zprava) == sizeof zprava;
      _exit(zapsano ? 0 : 1);
    }
    close(roura[1]);
    double sekundy = -1.0;
    const bool precteno = read(roura[0], &sekundy, sizeof sekundy) == sizeof sekundy;
    close(roura[0]);
    waitpid(dite, nullptr, 0);
    if (!precteno || sekundy < 0) {
      state.SkipWithError("the run call failed");
      break;
    }
    state.SetIterationTime(sekundy);
  }
}

// A whole silent installation into an empty simulated database: the twelve steps, the reviews confirmed
// by themselves, every statement run, the final record and the automatic import (nothing to import). The
// time is the plug-in's own; the counters give the time with the simulated server and the server's share.
void BM_TichaInstalace(benchmark::State& state) {
  const int nasobek = static_cast<int>(state.range(0));
  std::unique_ptr<TplgKatalog> k = Katalog(nasobek);
  const int tabulek = PocetTabulek(*k);
  std::size_t davek = 0;
  double celkem = 0, databaze = 0;
  for (auto _ : state) {
    auto db = std::make_unique<host::SimDatabase>();
    TMerenaDatabaze merena(*db);
    THostitel h(merena, -3);
    const auto zacatek = std::chrono::steady_clock::now();
    SpustInstalaci(h.H(), *k, true);
    const double sekundy = std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count();
    // The measured time is the plug-in's own: what the simulated server spent on the batches is left out.
    state.SetIterationTime(sekundy - merena.Sekundy);
    celkem += sekundy;
    databaze += merena.Sekundy;
    davek = h.transcript.ofOp("SpustSQL").size() + h.transcript.ofOp("OtevriSQL").size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tabulek"] = tabulek;
  state.counters["davek"] = static_cast<double>(davek);
  state.counters["na_tabulku"] = benchmark::Counter(
      tabulek, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["s_databazi_ms"] = celkem / n * 1e3;
  state.counters["databaze_ms"] = databaze / n * 1e3;
}

BENCHMARK(BM_NacteniAPrvniVolani)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TichaInstalace)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

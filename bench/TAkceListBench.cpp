// The result list with many rows: adding rows of three columns, in the model alone and in the window,
// and exporting them. The time per row at 1 000 and at 100 000 rows shows whether adding slows down.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "TAkceList.h"
#include "TAkceListModel.h"
#include "TAkceListRadky.h"

namespace {

using P = TAkceListRadky::TPolozkaSloupcu;

const std::vector<P> kSloupce{P{"Doklad"}, P{80}, P{"Výsledek"}, P{200}, P{"ID"}};

std::vector<std::string> Radek(int i) {
  return {"PR-" + std::to_string(i), "Doklad zrealizován\rbez upozornění", std::to_string(100000 + i)};
}

// Rows into the Qt-free model with the grid's item model following them.
void BM_AddRadekModel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TAkceListRadky radky;
    radky.NastavSloupce(kSloupce);
    TAkceListModel model(radky);
    for (int i = 0; i < n; ++i) radky.AddRadek(i % 7 == 0 ? FStError : FStOk, Radek(i));
    benchmark::DoNotOptimize(radky.PocetRadku());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Rows into a shown result list: grid, counts, scrolling and pending events at every row.
void BM_AddRadekOkno(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TAkceList* l = TAkceList::CreateAkce("Benchmark", kSloupce, 0, n, nullptr);
    for (int i = 0; i < n; ++i) l->AddRadek(i % 7 == 0 ? FStError : FStOk, Radek(i));
    benchmark::DoNotOptimize(l->GetStatistiku(FStOk));
    TAkceList::Kill(l);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Export(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TAkceListRadky radky;
  radky.NastavSloupce(kSloupce);
  for (int i = 0; i < n; ++i) radky.AddRadek(i % 7 == 0 ? FStError : FStOk, Radek(i));
  for (auto _ : state) {
    auto radkyTextu = SaveListViewRadky(radky, {true, {}});
    benchmark::DoNotOptimize(radkyTextu.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_AddRadekModel)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRadekOkno)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

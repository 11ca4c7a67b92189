// Reading the demo's stored layout into components and writing it back.

#include <kelhead/stored/FormWriter.h>

#include "Main.h"

#include <benchmark/benchmark.h>

using namespace kelhead;

namespace {

void BM_ReadDemoLayout(benchmark::State& state) {
  Application()->Initialize();
  for (auto _ : state) {
    auto* form = new TMainForm(Application());
    delete form;
  }
}
BENCHMARK(BM_ReadDemoLayout);

void BM_WriteDemoLayout(benchmark::State& state) {
  Application()->Initialize();
  TMainForm form(Application());
  for (auto _ : state) benchmark::DoNotOptimize(WriteComponent(&form));
}
BENCHMARK(BM_WriteDemoLayout);

}  // namespace

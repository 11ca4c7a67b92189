// Stored forms of 2,000, 20,000 and 200,000 components: reading (parse,
// build, load), writing, rendering off screen and freeing; also freeing one
// panel of many aligned controls. The cost per component ("per_component")
// should stay flat as the form grows.
//
// The forms are those of LargeForm.h. The rendered picture grows with the
// form (1,000 x 12,000 pixels at 200,000 components), so rendering paints
// every component.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include "LargeForm.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <memory>
#include <string>

using namespace kelhead;

namespace {

// The stored form of the class the text names, with its one handler.
class TLargeForm : public TForm {
 public:
  using TForm::TForm;
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      TClassInfo c = TForm::StaticClassInfo();
      c.Parent = &TForm::StaticClassInfo();
      c.Methods = {{"HeadClick", [](TPersistent*, TObject*) {}}};
      return c;
    }();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

const std::string& Text(int components) {
  static std::map<int, std::string> texts;
  auto it = texts.find(components);
  if (it == texts.end()) it = texts.emplace(components, LargeFormText(components)).first;
  return it->second;
}

std::unique_ptr<TLargeForm> ReadLarge(int components) {
  auto form = std::make_unique<TLargeForm>(nullptr);
  ReadComponent(form.get(), Text(components), "large.txt");
  return form;
}

void Setup() {
  Application()->Initialize();
  RegisterKelHeadLabel();
  // Freed memory stays with the process, so a large form's iterations run on
  // reused memory as a small one's do, instead of faulting fresh pages in
  // from the system each time.
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
  }();
  (void)kept;
}

void PerComponent(benchmark::State& state) {
  // Seconds per component, from the total time and the component count.
  state.counters["per_component"] = benchmark::Counter(
      double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadLargeForm(benchmark::State& state) {
  Setup();
  const int n = int(state.range(0));
  ReadLarge(n).reset();  // untimed first pass: text, fonts, memory
  for (auto _ : state) {
    auto form = ReadLarge(n);
    benchmark::DoNotOptimize(form.get());
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  PerComponent(state);
}

void BM_WriteLargeForm(benchmark::State& state) {
  Setup();
  const int n = int(state.range(0));
  auto form = ReadLarge(n);
  WriteComponent(form.get());  // untimed first pass
  for (auto _ : state) benchmark::DoNotOptimize(WriteComponent(form.get()));
  PerComponent(state);
}

void BM_RenderLargeForm(benchmark::State& state) {
  Setup();
  const int n = int(state.range(0));
  auto form = ReadLarge(n);
  RenderToBitmap(form.get());  // untimed first pass: widgets, glyph caches
  for (auto _ : state) benchmark::DoNotOptimize(RenderToBitmap(form.get()));
  PerComponent(state);
}

void BM_FreeLargeForm(benchmark::State& state) {
  Setup();
  const int n = int(state.range(0));
  ReadLarge(n).reset();  // untimed first pass
  for (auto _ : state) {
    state.PauseTiming();
    auto form = ReadLarge(n);
    state.ResumeTiming();
    form.reset();
  }
  PerComponent(state);
}

// One panel of many controls aligned to its top: freeing the form must not
// re-align the panel for each control that leaves it.
void BM_FreeAlignedColumn(benchmark::State& state) {
  Setup();
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TForm>(nullptr);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->DisableAlign();
    for (int i = 0; i < n; ++i) {
      auto* label = new TLabel(form.get());
      label->SetParent(panel);
      label->SetAlign(alTop);
    }
    panel->EnableAlign();
    state.ResumeTiming();
    form.reset();
  }
  PerComponent(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(2'000)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ReadLargeForm)->Apply(Sizes);
BENCHMARK(BM_WriteLargeForm)->Apply(Sizes);
BENCHMARK(BM_RenderLargeForm)->Apply(Sizes);
BENCHMARK(BM_FreeLargeForm)->Apply(Sizes);
BENCHMARK(BM_FreeAlignedColumn)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

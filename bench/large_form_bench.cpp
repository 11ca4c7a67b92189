// Stored forms of 2,000, 20,000 and 200,000 components: reading (parse,
// build, load), writing and rendering off screen. The cost per component
// ("per_component") should stay flat as the form grows.
//
// A form is a column of row panels, each holding ten panels of 100 x 60
// pixels with 99 controls apiece (98 in the first): three header labels
// aligned to the top (sized to their caption), header labels of a fixed
// 22 x 9 pixels anchored left, top and right, and labels sized to their
// caption, in a grid of 11 x 9 cells. The rendered picture grows with the
// form (1,000 x 12,000 pixels at 200,000 components), so rendering paints
// every component.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <string>

#include "stored/FormReader.h"
#include "stored/FormWriter.h"
#include "controls/Forms.h"
#include "KelHeadLabel.h"
#include "core/TypeInfo.h"

namespace {

constexpr int PerRow = 1000;  // a row panel, ten panels and their 989 controls
constexpr int PanelsPerRow = 10;

// One control of a panel, at cell i of an 11 x 9 grid.
void AppendControl(std::string& text, int i, int serial) {
  const std::string id = std::to_string(serial);
  const std::string at =
      "        Left = " + std::to_string(i % 11 * 9) + "\n        Top = " + std::to_string(i / 11 * 6 + 6) + "\n";
  if (i < 3) {
    text += "      object Head" + id + ": TKelHeadLabel\n" + at +
            "        Width = 100\n        Height = 15\n        Align = alTop\n        Caption = 'Title " + id +
            "'\n        Gradient.StartColor = clNavy\n        OnClick = HeadClick\n      end\n";
  } else if (i % 3 != 0) {
    text += "      object Head" + id + ": TKelHeadLabel\n" + at +
            "        Width = 22\n        Height = 9\n        AutoBounds = False\n        Caption = 'H" + id +
            "'\n        Anchors = [akLeft, akTop, akRight]\n      end\n";
  } else {
    text += "      object Label" + id + ": TLabel\n" + at + "        Width = 20\n        Height = 13\n        Caption = 'L" +
            id + "'\n      end\n";
  }
}

// components is a multiple of 1,000: that many rows of 1,000 x 60 pixels.
std::string LargeFormText(int components) {
  const int rows = components / PerRow;
  std::string text;
  text.reserve(std::size_t(components) * 160);
  text += "object Large: TForm\n  ClientHeight = " + std::to_string(rows * 60) +
          "\n  ClientWidth = 1000\n  Scaled = False\n";
  int serial = 0;
  for (int r = 0; r < rows; ++r) {
    text += "  object Row" + std::to_string(r) + ": TPanel\n    Left = 0\n    Top = " + std::to_string(r * 60) +
            "\n    Width = 1000\n    Height = 60\n    BevelOuter = bvNone\n";
    for (int p = 0; p < PanelsPerRow; ++p) {
      text += "    object Panel" + std::to_string(r * PanelsPerRow + p) + ": TPanel\n      Left = " +
              std::to_string(p * 100) + "\n      Top = 0\n      Width = 100\n      Height = 60\n";
      // 1 + 10 panels + 98 + 9 x 99 controls = 1,000 components a row.
      const int controls = p == 0 ? 98 : 99;
      for (int i = 0; i < controls; ++i) AppendControl(text, i, ++serial);
      text += "    end\n";
    }
    text += "  end\n";
  }
  text += "end\n";
  return text;
}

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

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(2'000)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ReadLargeForm)->Apply(Sizes);
BENCHMARK(BM_WriteLargeForm)->Apply(Sizes);
BENCHMARK(BM_RenderLargeForm)->Apply(Sizes);
BENCHMARK(BM_FreeLargeForm)->Apply(Sizes);

}  // namespace

// Painting costs of the header label, each next to what it is compared with.

#include <kelhead/headlabel/KelHeadLabelAccess_p.h>
#include <kelhead/platform/Offscreen.h>
#include <kelhead/platform/QtPaintEngine_p.h>

#include "Main.h"
#include "floor.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

#include <string>

using namespace kelhead;

namespace {

// The demo's main form, made once: its title bar is the label measured.
TMainForm& DemoForm() {
  static TMainForm* form = [] {
    Application()->Initialize();
    return new TMainForm(Application());
  }();
  return *form;
}

void BM_TitleBarPaint(benchmark::State& state) {
  TKelHeadLabel& label = *DemoForm().KelHeadLabel1;
  TOffscreenSurface surface(label.Width(), label.Height());
  for (auto _ : state) surface.PaintControl(label);
}
BENCHMARK(BM_TitleBarPaint);

void BM_TitleBarFloor(benchmark::State& state) {
  DemoForm();
  QImage target(353, 21, QImage::Format_RGB32);
  QImage glyph(18, 18, QImage::Format_ARGB32);
  glyph.fill(QColor(255, 255, 0, 255));
  for (auto _ : state) PaintTitleBarFloor(target, glyph);
}
BENCHMARK(BM_TitleBarFloor);

// The same two at a device pixel ratio of 2, as on a 200 % desktop.
void BM_TitleBarPaintRatio2(benchmark::State& state) {
  TKelHeadLabel& label = *DemoForm().KelHeadLabel1;
  TOffscreenSurface surface(label.Width(), label.Height(), 2.0);
  for (auto _ : state) surface.PaintControl(label);
}
BENCHMARK(BM_TitleBarPaintRatio2);

void BM_TitleBarFloorRatio2(benchmark::State& state) {
  DemoForm();
  QImage target(2 * 353, 2 * 21, QImage::Format_RGB32);
  target.setDevicePixelRatio(2.0);
  QImage glyph(18, 18, QImage::Format_ARGB32);
  glyph.fill(QColor(255, 255, 0, 255));
  for (auto _ : state) PaintTitleBarFloor(target, glyph);
}
BENCHMARK(BM_TitleBarFloorRatio2);

void BM_BuildGradientColors255(benchmark::State& state) {
  TKelHeadLabel& label = *DemoForm().KelHeadLabel1;
  for (auto _ : state) {
    TKelHeadLabelAccess::BuildGradientColors(label, clNavy, clWhite, 255);
    benchmark::DoNotOptimize(TKelHeadLabelAccess::Colors(label).data());
  }
}
BENCHMARK(BM_BuildGradientColors255);

// Only the gradient: the 64 bands of the default gradient built and filled,
// on a painter opened once, without the rest of the label's paint.
void BM_PaintGradient64(benchmark::State& state) {
  TMainForm& form = DemoForm();
  TKelHeadLabel label(nullptr);
  label.SetParent(form.FramePanel);
  label.SetAutoBounds(false);
  label.SetBounds(0, 0, static_cast<int>(state.range(0)), 21);
  if (label.Gradient()->ColorSteps() != 64) state.SkipWithError("the default gradient no longer has 64 steps");
  QImage target(label.Width(), label.Height(), QImage::Format_RGB32);
  QPainter painter(&target);
  TCanvas& canvas = *label.Canvas();
  TQtPaintEngine engine(painter);
  canvas.BeginPaint(&engine);
  for (auto _ : state) TKelHeadLabelAccess::PaintGradient(label);
  canvas.EndPaint();
  label.SetParent(nullptr);
}
BENCHMARK(BM_PaintGradient64)->Arg(353)->Arg(4000);

// Paints a title-bar-sized label with a long caption; the complexity is in
// range(0) characters.
void PaintLongCaption(benchmark::State& state, const std::string& caption) {
  TMainForm& form = DemoForm();
  TKelHeadLabel label(nullptr);
  label.SetParent(form.FramePanel);
  label.SetAutoBounds(false);
  label.SetBounds(0, 0, 353, 21);
  label.SetCaption(caption);
  label.SubCaption()->SetCaption("Log");
  TOffscreenSurface surface(label.Width(), label.Height());
  for (auto _ : state) surface.PaintControl(label);
  state.SetComplexityN(state.range(0));
  label.SetParent(nullptr);
}

// A label whose caption has range(0) characters.
void BM_LongCaption(benchmark::State& state) {
  std::string caption;
  caption.reserve(std::size_t(state.range(0)));
  for (int i = 0; i < state.range(0); ++i) caption.push_back(static_cast<char>('a' + i % 26));
  PaintLongCaption(state, caption);
}
BENCHMARK(BM_LongCaption)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

// Measuring the whole long caption once, the part of the cost the fit cannot avoid.
void BM_MeasureOnce(benchmark::State& state) {
  TMainForm& form = DemoForm();
  std::string caption(std::size_t(state.range(0)), 'x');
  for (std::size_t i = 0; i < caption.size(); ++i) caption[i] = static_cast<char>('a' + i % 26);
  TCanvas& canvas = *form.KelHeadLabel1->Canvas();
  for (auto _ : state) benchmark::DoNotOptimize(canvas.TextWidth(caption));
}
BENCHMARK(BM_MeasureOnce)->Arg(100000)->Arg(1000000);

// A caption of range(0) CJK ideographs (three UTF-8 bytes each), cut by clusters.
void BM_LongCjkCaption(benchmark::State& state) {
  std::string caption;
  caption.reserve(std::size_t(state.range(0)) * 3);
  for (int i = 0; i < state.range(0); ++i) {
    const char32_t ideograph = 0x4E00 + char32_t(i % 2000);
    caption += static_cast<char>(0xE0 | (ideograph >> 12));
    caption += static_cast<char>(0x80 | ((ideograph >> 6) & 0x3F));
    caption += static_cast<char>(0x80 | (ideograph & 0x3F));
  }
  PaintLongCaption(state, caption);
}
BENCHMARK(BM_LongCjkCaption)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

}  // namespace

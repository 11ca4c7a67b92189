#pragma once
// The header label's painting steps, which are not part of its interface,
// for this project's tests and benchmarks.

#include <kelhead/headlabel/KelHeadLabel.h>

#include <array>
#include <string>

namespace kelhead {

struct TKelHeadLabelAccess {
  static std::string FitCaption(TKelHeadLabel& label, int left) { return label.FitCaption(left); }
  static void BuildGradientColors(TKelHeadLabel& label, TColor first, TColor second, TColorSteps steps) {
    label.BuildGradientColors(first, second, steps);
  }
  static void PaintGradient(TKelHeadLabel& label) { label.PaintGradient(); }
  static const std::array<TColor, 255>& Colors(const TKelHeadLabel& label) { return label.Colors(); }
};

}  // namespace kelhead

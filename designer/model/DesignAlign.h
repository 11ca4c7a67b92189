#pragma once
// Lining up several selected controls with the first one selected: its
// edges, its centre line, or its width or height.

#include <kelhead/controls/WinControl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelhead {

enum class TAlignCommand : std::uint8_t {
  LeftEdges,
  RightEdges,
  Tops,
  Bottoms,
  HorizontalCentres,  // the same centre across: one vertical line through them
  VerticalCentres,    // the same centre down: one horizontal line through them
  SameWidth,
  SameHeight,
};

// rects after the command, rects[0] being the one the others follow; all in
// one coordinate space. Sizes change only by SameWidth and SameHeight.
std::vector<TRect> AlignedRects(const std::vector<TRect>& rects, TAlignCommand command);

// Applies the command to controls on form (controls[0] leads), measured in
// the form's coordinates so controls on different parents line up on screen.
// A control given another size keeps it (KeepSizesGivenByHand); returns the
// note on those that stopped sizing themselves, empty when none did.
std::string AlignControls(const TWinControl& form, const std::vector<TControl*>& controls, TAlignCommand command);

}  // namespace kelhead

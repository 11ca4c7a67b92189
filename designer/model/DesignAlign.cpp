/*
 * Lines controls up against the first one, working in form coordinates so controls on different
 * parents agree on screen, then moves each control by the change found there. Controls whose size
 * changed stop sizing themselves.
 */
#include "DesignAlign.h"

#include "DesignDrag.h"
#include "DesignHitTest.h"

namespace kelhead {

std::vector<TRect> AlignedRects(const std::vector<TRect>& rects, TAlignCommand command) {
  std::vector<TRect> result = rects;
  if (rects.empty()) return result;
  const TRect& lead = rects.front();
  for (TRect& r : result) {
    int left = r.Left, top = r.Top, width = r.Width(), height = r.Height();
    switch (command) {
      case TAlignCommand::LeftEdges:
        left = lead.Left;
        break;
      case TAlignCommand::RightEdges:
        left = lead.Right - width;
        break;
      case TAlignCommand::Tops:
        top = lead.Top;
        break;
      case TAlignCommand::Bottoms:
        top = lead.Bottom - height;
        break;
      case TAlignCommand::HorizontalCentres:
        // The centres match up to integer division: lead Left 10, width 100, control width 40
        // gives left 10 + 60 / 2 = 40.
        left = lead.Left + (lead.Width() - width) / 2;
        break;
      case TAlignCommand::VerticalCentres:
        top = lead.Top + (lead.Height() - height) / 2;
        break;
      case TAlignCommand::SameWidth:
        width = lead.Width();
        break;
      case TAlignCommand::SameHeight:
        height = lead.Height();
        break;
    }
    r = Bounds(left, top, width, height);
  }
  return result;
}

std::string AlignControls(const TWinControl& form, const std::vector<TControl*>& controls, TAlignCommand command) {
  std::vector<TRect> inForm, before;
  for (const TControl* c : controls) {
    inForm.push_back(BoundsInForm(c, &form));
    before.push_back(c->BoundsRect());
  }
  const std::vector<TRect> aligned = AlignedRects(inForm, command);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    TControl* c = controls[i];
    // SetBounds takes parent coordinates, so only the offset found in form coordinates is applied
    // to the control's own Left and Top.
    const int dx = aligned[i].Left - inForm[i].Left, dy = aligned[i].Top - inForm[i].Top;
    c->SetBounds(c->Left() + dx, c->Top() + dy, aligned[i].Width(), aligned[i].Height());
  }
  // before holds the parent-relative bounds; only their widths and heights are compared.
  return KeepSizesGivenByHand(controls, before);
}

}  // namespace kelhead

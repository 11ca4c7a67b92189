/*
 * Maps between points in the designed form and its controls. Hit testing descends from the form
 * through nested windowed containers; BoundsInForm walks up the parent chain, summing offsets.
 */
#include "DesignHitTest.h"

TControl* ControlAtDesignPoint(TWinControl* form, TPoint p) {
  TWinControl* container = form;
  for (;;) {
    TControl* hit = nullptr;
    const auto& controls = container->Controls();
    // Later controls lie on top of earlier ones.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
      if ((*it)->Visible() && (*it)->BoundsRect().Contains(p)) {
        hit = *it;
        break;
      }
    if (!hit) return container;
    // p becomes relative to the hit control, so the next level is tested in that container's
    // coordinates; a windowless control ends the descent.
    p = {p.X - hit->Left(), p.Y - hit->Top()};
    if (!hit->IsWindowed()) return hit;
    container = static_cast<TWinControl*>(hit);
  }
}

TRect BoundsInForm(const TControl* control, const TWinControl* form) {
  if (control == form) return form->ClientRect();
  int x = 0, y = 0;
  const TControl* c = control;
  // The walk stops at form, or at the top of the chain if control is not inside form.
  for (; c && c != form; c = c->Parent()) {
    x += c->Left();
    y += c->Top();
  }
  return Bounds(x, y, control->Width(), control->Height());
}

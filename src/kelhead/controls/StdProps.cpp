/*
 * Builds the published-property descriptors (TPropInfo) that control classes list. Each function
 * returns a fresh descriptor naming the property, its type and the member functions that read and
 * write it, with a default where there is one. Some also carry a value range, or a StoredWhen test
 * that decides whether the value is written. Most go through the Publish builders; Tag is filled
 * in by hand. MouseAndDragEvents and Placement bundle fixed lists of these for a class's info, as
 * TWinControl's does with Placement.
 */
#include <kelhead/controls/StdProps.h>

#include <kelhead/controls/Menus.h>
#include <kelhead/controls/WinControl.h>

namespace kelhead {

namespace StdProp {

using namespace Publish;

namespace {
// A boolean ordinal whose bool default becomes the ordinal 1 or 0. It takes only TControl member
// pointers, so TWinControl members cannot go through it.
TPropInfo Bool(std::string name, bool (TControl::*get)() const, void (TControl::*set)(bool), bool def) {
  return Ordinal(std::move(name), TPropType::Boolean, get, set, def ? 1 : 0);
}
}  // namespace

// Written out field by field because Tag is read and set on TComponent rather than TControl; the
// setter casts the 64-bit ordinal down to std::int32_t.
TPropInfo Tag() {
  TPropInfo p;
  p.Name = "Tag";
  p.Type = TPropType::Integer;
  p.Default = TComponent::DefaultTag;
  p.GetOrd = [](TPersistent* o) { return static_cast<TComponent*>(o)->Tag(); };
  p.SetOrd = [](TPersistent* o, std::int64_t v) { static_cast<TComponent*>(o)->SetTag(static_cast<std::int32_t>(v)); };
  return p;
}

TPropInfo Left() {
  // Positions may be negative, down to -MaxCoordinate; std::nullopt gives no default value.
  TPropInfo p = Ordinal("Left", TPropType::Integer, &TControl::Left, &TControl::SetLeft, std::nullopt);
  p.Min = -MaxCoordinate;
  p.Max = MaxCoordinate;
  return p;
}
TPropInfo Top() {
  TPropInfo p = Ordinal("Top", TPropType::Integer, &TControl::Top, &TControl::SetTop, std::nullopt);
  p.Min = -MaxCoordinate;
  p.Max = MaxCoordinate;
  return p;
}
TPropInfo Width() {
  // Sizes range from 0 to MaxCoordinate, unlike Left and Top.
  TPropInfo p = Ordinal("Width", TPropType::Integer, &TControl::Width, &TControl::SetWidth, std::nullopt);
  p.Min = 0;
  p.Max = MaxCoordinate;
  return p;
}
TPropInfo Height() {
  TPropInfo p = Ordinal("Height", TPropType::Integer, &TControl::Height, &TControl::SetHeight, std::nullopt);
  p.Min = 0;
  p.Max = MaxCoordinate;
  return p;
}
TPropInfo Cursor() {
  TPropInfo p = Ordinal("Cursor", TPropType::Integer, &TControl::Cursor, &TControl::SetCursor, TControl::DefaultCursor);
  p.TypeName = "TCursor";  // a number that CursorNames names
  return p;
}
TPropInfo Hint() { return String("Hint", &TControl::Hint, &TControl::SetHint); }

TPropInfo Align() {
  return Enum("Align", "TAlign", MemberNames(AlignNames), &TControl::Align, &TControl::SetAlign, alNone);
}

TPropInfo Anchors() {
  // The default set goes in as DefaultAnchors widened to std::int64_t.
  return Set("Anchors", "TAnchors", MemberNames(AnchorKindNames), &TControl::Anchors, &TControl::SetAnchors,
             std::int64_t{DefaultAnchors});
}

TPropInfo Constraints() { return Object("Constraints", "TSizeConstraints", &TControl::Constraints); }

TPropInfo OnDragDrop() {
  return Event("OnDragDrop", "TDragDropEvent", &TControl::OnDragDrop, &TControl::SetOnDragDrop);
}
TPropInfo OnDragOver() {
  return Event("OnDragOver", "TDragOverEvent", &TControl::OnDragOver, &TControl::SetOnDragOver);
}
TPropInfo OnEndDrag() { return Event("OnEndDrag", "TEndDragEvent", &TControl::OnEndDrag, &TControl::SetOnEndDrag); }
TPropInfo OnMouseDown() {
  return Event("OnMouseDown", "TMouseEvent", &TControl::OnMouseDown, &TControl::SetOnMouseDown);
}
TPropInfo OnMouseMove() {
  return Event("OnMouseMove", "TMouseMoveEvent", &TControl::OnMouseMove, &TControl::SetOnMouseMove);
}
TPropInfo OnMouseUp() { return Event("OnMouseUp", "TMouseEvent", &TControl::OnMouseUp, &TControl::SetOnMouseUp); }
TPropInfo OnStartDrag() {
  return Event("OnStartDrag", "TStartDragEvent", &TControl::OnStartDrag, &TControl::SetOnStartDrag);
}

// A fresh set of seven descriptors on each call, in alphabetical order.
std::vector<TPropInfo> MouseAndDragEvents() {
  return {OnDragDrop(), OnDragOver(), OnEndDrag(), OnMouseDown(), OnMouseMove(), OnMouseUp(), OnStartDrag()};
}

TPropInfo BiDiMode() {
  TPropInfo p = Enum("BiDiMode", "TBiDiMode", MemberNames(BiDiModeNames), &TControl::BiDiMode, &TControl::SetBiDiMode,
                     std::nullopt);
  // Stored where it is the control's own and differs from what it would
  // otherwise have: the default, or its parent's mode.
  p.StoredWhen = [](TPersistent* o) {
    // Worked cases: with ParentBiDiMode set, the result is false at once. Own bdLeftToRight with
    // no parent gives otherwise = bdLeftToRight, so false. Own bdLeftToRight under a parent with
    // another mode gives true, because the stored value must override what the parent would
    // supply.
    const auto* c = static_cast<TControl*>(o);
    if (c->ParentBiDiMode()) return false;
    const TBiDiMode otherwise = c->Parent() ? c->Parent()->BiDiMode() : bdLeftToRight;
    return c->BiDiMode() != bdLeftToRight || otherwise != bdLeftToRight;
  };
  return p;
}

TPropInfo ParentBiDiMode() {
  return Bool("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode,
              TControl::DefaultParentBiDiMode);
}

TPropInfo Caption() { return String("Caption", &TControl::Caption, &TControl::SetCaption); }

TPropInfo Color() {
  return Ordinal("Color", TPropType::Color, &TControl::Color, &TControl::SetColor, TControl::DefaultColor);
}

TPropInfo Enabled() { return Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, TControl::DefaultEnabled); }
TPropInfo Visible() { return Bool("Visible", &TControl::Visible, &TControl::SetVisible, TControl::DefaultVisible); }
TPropInfo ParentFont() {
  return Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, TControl::DefaultParentFont);
}
TPropInfo ShowHint() {
  return Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, TControl::DefaultShowHint);
}
TPropInfo ParentShowHint() {
  return Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint,
              TControl::DefaultParentShowHint);
}

TPropInfo Font() {
  TPropInfo p = Object("Font", "TFont", &TControl::Font);
  // The font is stored only where it is not taken from the parent.
  p.StoredWhen = [](TPersistent* o) { return !static_cast<TControl*>(o)->ParentFont(); };
  return p;
}

TPropInfo PopupMenu() { return Component("PopupMenu", "TPopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu); }

TPropInfo TabOrder() {
  TPropInfo p =
      Ordinal("TabOrder", TPropType::Integer, &TWinControl::TabOrder, &TWinControl::SetTabOrder, std::nullopt);
  // The range is 0..32767, and TWinControl::SetTabOrder also clamps negative orders to 0. So -1
  // remains only on a control that InsertControl never gave an order.
  p.Min = 0;
  p.Max = 32767;
  // A control outside any parent has no place in a tab order (-1): nothing to store.
  p.StoredWhen = [](TPersistent* o) { return static_cast<TWinControl*>(o)->TabOrder() >= 0; };
  return p;
}

TPropInfo TabStop() {
  // Built with Ordinal directly because the getter and setter are TWinControl members, which the
  // TControl-only Bool helper cannot take.
  return Ordinal("TabStop", TPropType::Boolean, &TWinControl::TabStop, &TWinControl::SetTabStop,
                 std::int64_t{TWinControl::DefaultTabStop});
}

// The list order is Tag, Left, Top, Width, Height, Cursor, Hint; TWinControl's class info uses
// exactly this list as its properties.
std::vector<TPropInfo> Placement() {
  TPropInfo hint = Hint();
  return {Tag(), Left(), Top(), Width(), Height(), Cursor(), hint};
}

}  // namespace StdProp

}  // namespace kelhead

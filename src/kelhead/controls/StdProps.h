#pragma once
// Declarations of the properties most controls publish, so each class's
// published list can name them in its own order.

#include <kelhead/core/TypeInfo.h>

#include <functional>
#include <vector>

namespace kelhead {

namespace StdProp {
TPropInfo Tag();
TPropInfo Left();
TPropInfo Top();
TPropInfo Width();
TPropInfo Height();
TPropInfo Cursor();
TPropInfo Hint();
TPropInfo Align();
TPropInfo Anchors();
TPropInfo Constraints();
TPropInfo BiDiMode();
TPropInfo Caption();
TPropInfo Color();
TPropInfo Enabled();
TPropInfo Font();
TPropInfo ParentBiDiMode();
TPropInfo ParentFont();
TPropInfo ParentShowHint();
TPropInfo PopupMenu();
TPropInfo ShowHint();
TPropInfo Visible();
TPropInfo TabOrder();
TPropInfo TabStop();
// OnDragDrop, OnDragOver, OnEndDrag, OnMouseDown, OnMouseMove, OnMouseUp,
// OnStartDrag: each one alone, to merge with a class's own events by name.
TPropInfo OnDragDrop();
TPropInfo OnDragOver();
TPropInfo OnEndDrag();
TPropInfo OnMouseDown();
TPropInfo OnMouseMove();
TPropInfo OnMouseUp();
TPropInfo OnStartDrag();
// All seven, in that (alphabetical) order.
std::vector<TPropInfo> MouseAndDragEvents();
// Left, Top, Width, Height (and Tag, Cursor, Hint, stored only when set).
std::vector<TPropInfo> Placement();

// A class's Create: a new T owned by owner.
template <class T>
std::function<TComponent*(TComponent*)> Creator() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

// a's properties, then b's.
inline std::vector<TPropInfo> Join(std::vector<TPropInfo> a, const std::vector<TPropInfo>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace StdProp

}  // namespace kelhead

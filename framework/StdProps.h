#pragma once
// Declarations of the properties most controls publish, so each class's
// published list can name them in its own order.

#include "TypeInfo.h"

namespace StdProp {
TPropInfo Tag();
TPropInfo Left();
TPropInfo Top();
TPropInfo Width();
TPropInfo Height();
TPropInfo Cursor();
TPropInfo Hint();
TPropInfo Align();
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
// Left, Top, Width, Height (and Tag, Cursor, Hint, stored only when set).
std::vector<TPropInfo> Placement();
}  // namespace StdProp

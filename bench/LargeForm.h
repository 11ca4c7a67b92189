#pragma once
// The large forms the benchmarks read, design and render.
//
// A form is a column of row panels, each holding ten panels of 100 x 60
// pixels with 99 controls apiece (98 in the first): three header labels
// aligned to the top (sized to their caption), header labels of a fixed
// 22 x 9 pixels anchored left, top and right, and labels sized to their
// caption, in a grid of 11 x 9 cells. Every header label's OnClick is
// HeadClick. The form grows by 1,000 x 60 pixels a row.

#include <string>

namespace kelhead {

// The stored text of a form of components (a multiple of 1,000) components.
std::string LargeFormText(int components);

}  // namespace kelhead

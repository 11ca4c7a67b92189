#include "DemoLayout.h"

#include <kelhead/headlabel/KelHeadLabel.h>

// Generated from demo/MainForm.txt by kelhead_embed_form (CMakeLists.txt).
void RegisterEmbeddedDemoLayout();

namespace kelhead {

void RegisterDemoLayout() {
  static const bool done = [] {
    RegisterKelHeadLabel();
    ::RegisterEmbeddedDemoLayout();
    return true;
  }();
  (void)done;
}

}  // namespace kelhead

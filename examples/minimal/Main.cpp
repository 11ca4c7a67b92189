// A minimal program on the KelHead package: a borderless window whose title
// bar is one header label. Dragging the label moves the window (its FormMove
// is on); a double click on its glyph closes the window. With no display it
// writes a picture of the window to kelhead-minimal.png instead.
#include <kelhead/platform/ImageFile.h>
#include <kelhead/platform/Platform.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

// TMinimalFormBase, generated from MinimalForm.txt by kelhead_add_form
// (CMakeLists.txt): the TitleBar member, the layout, and the handler the
// layout binds, which this class must define.
#include "MinimalFormBase.h"

class TMinimalForm : public TMinimalFormBase {
 public:
  using TMinimalFormBase::TMinimalFormBase;
  void TitleBarGlyphDblClick(kelhead::TObject*) override { Close(); }
};

int main() {
  using namespace kelhead;
  // Asked before Initialize, which picks the off-screen platform itself.
  const bool offScreen = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM");
  try {
    InstallPlatform();
    Application()->Initialize();
    Application()->SetTitle("KelHead minimal example");
    TMinimalForm* form = nullptr;
    Application()->CreateForm(form);
    if (offScreen) {
      SaveBitmapToPng(RenderToBitmap(form), "kelhead-minimal.png");
      std::puts("No display: wrote kelhead-minimal.png");
      delete form;
      return EXIT_SUCCESS;
    }
    Application()->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelhead-minimal: %s\n", e.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

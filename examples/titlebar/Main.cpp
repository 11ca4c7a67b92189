// A borderless window that behaves like any other, built from properties
// alone: its title bar (a header label) moves the window, shows minimise,
// maximise/restore and close buttons, maximises on a double click, opens the
// window menu on a right click or Alt+Space and dims while another window is
// active; the window resizes from its edges (its ResizeBorder). Nothing here
// is written by hand beyond starting the program. With no display it writes a
// picture of the window to kelhead-titlebar.png instead.
#include <kelhead/platform/ImageFile.h>
#include <kelhead/platform/Platform.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

// TTitleBarWindowBase, generated from TitleBarWindow.txt by kelhead_add_form.
#include "TitleBarWindowBase.h"

class TTitleBarWindow : public TTitleBarWindowBase {
 public:
  using TTitleBarWindowBase::TTitleBarWindowBase;
};

int main() {
  using namespace kelhead;
  // Asked before Initialize, which picks the off-screen platform itself.
  const bool offScreen = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM");
  try {
    InstallPlatform();
    Application()->Initialize();
    Application()->SetTitle("KelHead title bar example");
    TTitleBarWindow* window = nullptr;
    Application()->CreateForm(window);
    if (offScreen) {
      SaveBitmapToPng(RenderToBitmap(window), "kelhead-titlebar.png");
      std::puts("No display: wrote kelhead-titlebar.png");
      delete window;
      return EXIT_SUCCESS;
    }
    Application()->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelhead-titlebar: %s\n", e.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

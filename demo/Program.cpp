// The demo program: one borderless window with three header labels.
#include <cstdio>
#include <cstdlib>

#include "Main.h"
#include "ImageFile.h"

namespace {

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Without any display, say so and leave a picture of the window instead.
int RenderInstead() {
  std::puts("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set).");
  Application()->Initialize();
  Application()->SetTitle("TKelHeadLabel (DEMO)");
  Application()->CreateForm(MainForm);
  SaveBitmapToPng(RenderToBitmap(MainForm), "kelhead-demo.png");
  std::puts("Rendered the demo window to kelhead-demo.png instead.");
  delete MainForm;
  return 0;
}

}  // namespace

int main() {
  if (!HaveDisplay() && !std::getenv("QT_QPA_PLATFORM")) return RenderInstead();
  Application()->Initialize();
  Application()->SetTitle("TKelHeadLabel (DEMO)");
  Application()->CreateForm(MainForm);
  Application()->Run();
  return 0;
}

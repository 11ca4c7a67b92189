// Xlib first, then every public header, then global names of the program's
// own that the framework uses inside its namespace.
#include <X11/Xlib.h>
// (Every public header after Xlib's macros.)
#include "AllHeaders.h"

#include <cstdio>
#include <memory>

int Application() { return 42; }
int MulDiv(int number, int numerator, int denominator) { return number * numerator + denominator; }
struct TRect {
  int Whole = 7;
};

int main() {
  // The program's own names answer unqualified; the framework's are reached
  // through its namespace.
  if (Application() != 42 || MulDiv(2, 3, 4) != 10 || TRect{}.Whole != 7) return 1;
  Window window = 0;  // Xlib's type, not a member of the framework's role list
  (void)window;

  kelhead::InstallPlatform();
  kelhead::RegisterKelHeadLabel();
  kelhead::Application()->Initialize();
  auto form = std::make_unique<kelhead::TForm>(nullptr);
  auto* label = new kelhead::TKelHeadLabel(form.get());
  label->SetParent(form.get());
  label->SetCaption("Consumer");
  int clicks = 0;
  label->SetOnGlyphClick([&](kelhead::TObject*) { ++clicks; });
  label->OnGlyphClick()(label);
  const kelhead::TRect bounds = kelhead::Bounds(0, 0, 10, 10);
  if (clicks != 1 || kelhead::MulDiv(10, 3, 2) != 15 || bounds.Right != 10) return 2;
  std::puts("consumer ok");
  return 0;
}

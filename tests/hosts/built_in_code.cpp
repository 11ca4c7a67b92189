// built-in-code: the README's "Built in code" example as a whole program. The
// lines between the markers are the README's snippet word for word (the
// end-to-end test that runs this program checks so). It prints
// "Run returned" once the main form's window is closed and the loop ends.

#include <kelhead/controls/Forms.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/Platform.h>

#include <cstdio>

namespace {

void ShowStatus() {
  std::puts("Status shown");
  std::fflush(stdout);
}

}  // namespace

int main() {
  // README begin
  kelhead::InstallPlatform();  // <kelhead/platform/Platform.h>: Qt underneath
  kelhead::TForm* form = nullptr;
  kelhead::Application()->Initialize();
  kelhead::Application()->CreateForm(form);  // the first form created is the main form
  form->SetCaption("Status window");
  auto* title = new kelhead::TKelHeadLabel(form);
  title->SetParent(form);
  title->SetAlign(kelhead::alTop);
  title->SetCaption("Status");
  title->SetOnGlyphClick([&](kelhead::TObject*) { ShowStatus(); });
  kelhead::Application()->Run();  // shows the main form; returns once it is closed
  // README end
  std::puts("Run returned");
  std::fflush(stdout);
  return 0;
}

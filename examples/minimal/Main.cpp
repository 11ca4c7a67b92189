// A minimal program on the KelHead package: a borderless window whose title
// bar is one header label. Dragging the label moves the window (its FormMove
// is on); a double click on its glyph closes the window. With no display it
// writes a picture of the window to kelhead-minimal.png instead.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <kelhead/KelHeadLabel.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/core/Resources.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/platform/ImageFile.h>
#include <kelhead/stored/FormReader.h>

using namespace kelhead;

// Defined by kelhead_embed_form (CMakeLists.txt): registers MinimalForm.txt.
void RegisterTMINIMALFORMResource();

// The window. Its components and their settings come from MinimalForm.txt;
// the class publishes the field and the handler that the layout names.
class TMinimalForm : public TForm {
 public:
  explicit TMinimalForm(TComponent* owner) : TForm(owner) {
    const auto layout = FindResource("TMINIMALFORM");
    if (!layout) throw EInvalidOperation("resource TMINIMALFORM not found");
    ReadComponent(this, *layout, "MinimalForm.txt");
  }

  TKelHeadLabel* TitleBar = nullptr;
  void TitleBarGlyphDblClick(TObject*) { Close(); }

  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      TClassInfo c = TForm::StaticClassInfo();
      c.Name = "TMinimalForm";
      c.Parent = &TForm::StaticClassInfo();
      c.Fields = {{"TitleBar", [](TPersistent* self, TComponent* value) {
                     static_cast<TMinimalForm*>(self)->TitleBar = dynamic_cast<TKelHeadLabel*>(value);
                   }}};
      c.Methods = {{"TitleBarGlyphDblClick", [](TPersistent* self, TObject* sender) {
                      static_cast<TMinimalForm*>(self)->TitleBarGlyphDblClick(sender);
                    }}};
      return c;
    }();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

int main() {
  RegisterKelHeadLabel();
  RegisterTMINIMALFORMResource();
  // Asked before Initialize, which picks the off-screen platform itself.
  const bool offScreen = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM");
  try {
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

#include <kelhead/headlabel/design/AboutProperty.h>

#include <kelhead/controls/Dialogs.h>
#include <kelhead/controls/Forms.h>

namespace kelhead {

void TAboutProperty::Edit() { ShowAboutBox(); }

// A dialog opens it; it holds no value that could be typed.
TPropertyAttributes TAboutProperty::GetAttributes() { return paDialog | paReadOnly; }

std::string TAboutProperty::GetValue() { return "(About)"; }

void ShowAboutBox() {
  // Each line ends in a carriage return alone, as the message box expects.
  Application()->MessageBox(
      "TKelHeadLabel\r"
      "Version 3.0\r"
      "\r"
      "A graphic component: a header label with gradient, glyph and sub-caption.\r"
      "\r"
      "Freeware\r"
      "Written with care for caption bars and section headers.\r",
      "TKelHeadLabel Version 3.0", MB_ICONINFORMATION);
}

void RegisterKelHeadLabelEditors() {
  static const bool done = [] {
    RegisterPropertyEditor("TAboutProperty", "TKelHeadLabel", "About",
                           [](TPersistent* instance, const TPropInfo& prop, TComponent* root) -> TPropertyEditorPtr {
                             return std::make_unique<TAboutProperty>(instance, prop, root);
                           });
    return true;
  }();
  (void)done;
}

}  // namespace kelhead

// placed-forms: a window holding two forms placed inside a panel, each with a
// header label that moves its form (FormMove). "Floating" sits freely at
// (20, 30) of the panel; "Docked" is aligned to the panel's bottom. Every
// press on a label prints "<label>.OnClick <form left> <form top>" once the
// move has ended, so an end-to-end test can see what moved and where the
// form now says it is. A double click on "Floating" takes its form out of the
// panel and shows it as a borderless window of its own, titled "Floating form".

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/Platform.h>

#include <cstdio>
#include <string>

using namespace kelhead;

namespace {

TForm* PlacedForm(TWinControl* parent, const std::string& name, TColor startColor) {
  auto* form = new TForm(parent);
  form->SetName(name + "Form");
  form->SetBorderStyle(bsNone);
  form->SetCaption(name + " form");
  form->SetParent(parent);
  auto* label = new TKelHeadLabel(form);
  label->SetName(name);
  label->SetParent(form);
  label->SetAlign(alTop);
  label->SetCaption(name);
  label->Gradient()->SetStartColor(startColor);
  label->SetFormMove(true);
  label->SetOnClick({"Report", [form, name](TObject*) {
                       std::printf("%s.OnClick %d %d\n", name.c_str(), form->Left(), form->Top());
                       std::fflush(stdout);
                     }});
  form->SetVisible(true);
  return form;
}

class TPlacedFormsWindow : public TForm {
 public:
  explicit TPlacedFormsWindow(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetCaption("placed-forms");
    SetBounds(100, 100, 400, 300);
    auto* panel = new TPanel(this);
    panel->SetParent(this);
    panel->SetAlign(alClient);
    TForm* floating = PlacedForm(panel, "Floating", clMaroon);
    floating->SetBounds(20, 30, 200, 80);
    auto* floatingLabel = static_cast<TKelHeadLabel*>(floating->FindComponent("Floating"));
    floatingLabel->SetOnDblClick({"TakeOut", [floating](TObject*) {
                                    floating->SetParent(nullptr);
                                    floating->Show();
                                    std::puts("Floating.OnDblClick");
                                    std::fflush(stdout);
                                  }});
    TForm* docked = PlacedForm(panel, "Docked", clGreen);
    docked->SetAlign(alBottom);
    docked->SetHeight(60);
  }
};

}  // namespace

int main() {
  InstallPlatform();
  TPlacedFormsWindow* window = nullptr;
  Application()->Initialize();
  Application()->SetTitle("placed-forms");
  Application()->CreateForm(window);
  Application()->Run();
  return 0;
}

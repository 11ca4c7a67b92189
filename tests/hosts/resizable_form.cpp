// resizable-form: a borderless window titled "resizable-form" at (100, 100),
// 300 x 200, with a resize band 6 pixels wide along its edges and a minimum
// size of 150 x 100. A header label along its top moves it; a double click
// on the header maximises the form through WindowState, or restores it. An
// edit box lies along its right edge, under the band.
//
// It prints what the form says of itself whenever that changes, so an
// end-to-end test can see the form follow its window:
//   bounds <left> <top> <width> <height>   the form's bounds (client width of the header too)
//   state <WindowState> <RestoredBounds left top width height>
//   active <0|1>

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/platform/Platform.h>

#include <cstdio>
#include <string>

using namespace kelhead;

namespace {

class TResizableForm : public TForm {
 public:
  explicit TResizableForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetCaption("resizable-form");
    SetBounds(100, 100, 300, 200);
    Constraints()->SetMinWidth(150);
    Constraints()->SetMinHeight(100);
    SetResizeBorder(6);
    auto* panel = new TPanel(this);
    panel->SetParent(this);
    panel->SetAlign(alClient);
    FHeader = new TKelHeadLabel(this);
    FHeader->SetName("Header");
    FHeader->SetParent(panel);
    FHeader->SetAlign(alTop);
    FHeader->SetCaption("resizable-form");
    FHeader->SetFormMove(true);
    FHeader->SetOnDblClick(
        {"Toggle", [this](TObject*) { SetWindowState(WindowState() == wsMaximized ? wsNormal : wsMaximized); }});
    auto* edit = new TEdit(this);
    edit->SetParent(panel);
    edit->SetBounds(200, 60, 100, 21);
    edit->SetAnchors(AnchorBit(akTop) | AnchorBit(akRight));
  }

 protected:
  void WndProc(TMessage& m) override {
    TForm::WndProc(m);
    Report();
  }

 private:
  void Report() {
    if (!FHeader) return;  // still being made
    const std::string bounds = "bounds " + std::to_string(Left()) + " " + std::to_string(Top()) + " " +
                               std::to_string(Width()) + " " + std::to_string(Height()) + " header " +
                               std::to_string(FHeader->Width());
    const TRect r = RestoredBounds();
    const std::string state = "state " + std::string(WindowStateNames[WindowState()].Name) + " " +
                              std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Width()) +
                              " " + std::to_string(r.Height());
    const std::string active = "active " + std::to_string(Active());
    for (auto [line, last] : {std::pair{&bounds, &FBounds}, std::pair{&state, &FState}, std::pair{&active, &FActive}})
      if (*line != *last) {
        *last = *line;
        std::printf("%s\n", line->c_str());
      }
    std::fflush(stdout);
  }

  TKelHeadLabel* FHeader = nullptr;
  std::string FBounds, FState, FActive;
};

}  // namespace

int main() {
  InstallPlatform();
  TResizableForm* form = nullptr;
  Application()->Initialize();
  Application()->SetTitle("resizable-form");
  Application()->CreateForm(form);
  Application()->Run();
  return 0;
}

#pragma once
// The demo's main form: its components come from the stored layout TMAINFORM.

#include <kelhead/KelHeadLabel.h>
#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>

#include <string>

namespace kelhead {

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner);

  TPanel* FramePanel = nullptr;
  TKelHeadLabel* KelHeadLabel1 = nullptr;
  TKelHeadLabel* KelHeadLabel2 = nullptr;
  TLabel* Label1 = nullptr;
  TKelHeadLabel* KelHeadLabel3 = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TMenuItem* StatusSettings1 = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* MonitorConnections1 = nullptr;
  TMenuItem* CreateAdminMessages1 = nullptr;
  TMenuItem* N2 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* Edit1 = nullptr;
  TLabel* Label2 = nullptr;
  TEdit* Edit2 = nullptr;

  void KelHeadLabel1GlyphDblClick(TObject* sender);
  void KelHeadLabel1DblClick(TObject* sender);

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

extern TMainForm* MainForm;

// Registers the header label and the TMAINFORM layout; safe to call twice.
void RegisterMainFormUnit();

// Every TMainForm made from now on reads this stored layout (text, named sourceName in
// its errors) in place of the built-in TMAINFORM: a layout the designer saved.
void UseMainFormLayout(std::string text, std::string sourceName);

}  // namespace kelhead

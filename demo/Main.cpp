#include "Main.h"

#include <optional>
#include <utility>

#include <kelhead/controls/Dialogs.h>
#include <kelhead/core/Resources.h>
#include <kelhead/core/TypeInfo.h>
#include <kelhead/stored/FormReader.h>

// Written by kelhead_embed_form from MainForm.txt.
void RegisterMainFormResource();

namespace kelhead {

TMainForm* MainForm = nullptr;

void RegisterMainFormUnit() {
  static const bool done = [] {
    RegisterKelHeadLabel();
    RegisterMainFormResource();
    return true;
  }();
  (void)done;
}

namespace {

struct TLayoutInPlace {
  std::string Text;
  std::string SourceName;
};
std::optional<TLayoutInPlace> LayoutInPlace;

}  // namespace

void UseMainFormLayout(std::string text, std::string sourceName) {
  LayoutInPlace = TLayoutInPlace{std::move(text), std::move(sourceName)};
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
  RegisterMainFormUnit();
  if (LayoutInPlace) {
    ReadComponent(this, LayoutInPlace->Text, LayoutInPlace->SourceName);
    return;
  }
  const auto layout = FindResource("TMAINFORM");
  if (!layout) throw EInvalidOperation("resource TMAINFORM not found");
  ReadComponent(this, *layout, "TMAINFORM");
}

void TMainForm::KelHeadLabel1GlyphDblClick(TObject*) { Close(); }

void TMainForm::KelHeadLabel1DblClick(TObject*) { ShowMessage("You \"doubleclicked\" the header..."); }

namespace {

template <class T>
TFieldInfo Field(const char* name, T* TMainForm::*member) {
  return {name, [member, name = std::string(name)](TPersistent* self, TComponent* value) {
            T* typed = dynamic_cast<T*>(value);
            if (value && !typed) throw EInvalidOperation(name + " has the wrong class");
            static_cast<TMainForm*>(self)->*member = typed;
          }};
}

}  // namespace

const TClassInfo& TMainForm::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c = TForm::StaticClassInfo();
    c.Name = "TMainForm";
    c.Parent = &TForm::StaticClassInfo();
    c.Create = [](TComponent* owner) -> TComponent* { return new TMainForm(owner); };
    c.Fields = {
        Field("FramePanel", &TMainForm::FramePanel),
        Field("KelHeadLabel1", &TMainForm::KelHeadLabel1),
        Field("KelHeadLabel2", &TMainForm::KelHeadLabel2),
        Field("Label1", &TMainForm::Label1),
        Field("KelHeadLabel3", &TMainForm::KelHeadLabel3),
        Field("PopupMenu", &TMainForm::PopupMenu),
        Field("StatusSettings1", &TMainForm::StatusSettings1),
        Field("N1", &TMainForm::N1),
        Field("MonitorConnections1", &TMainForm::MonitorConnections1),
        Field("CreateAdminMessages1", &TMainForm::CreateAdminMessages1),
        Field("N2", &TMainForm::N2),
        Field("Label3", &TMainForm::Label3),
        Field("Edit1", &TMainForm::Edit1),
        Field("Label2", &TMainForm::Label2),
        Field("Edit2", &TMainForm::Edit2),
    };
    c.Methods = {
        {"KelHeadLabel1GlyphDblClick",
         [](TPersistent* self, TObject* sender) { static_cast<TMainForm*>(self)->KelHeadLabel1GlyphDblClick(sender); }},
        {"KelHeadLabel1DblClick",
         [](TPersistent* self, TObject* sender) { static_cast<TMainForm*>(self)->KelHeadLabel1DblClick(sender); }},
    };
    return c;
  }();
  return info;
}

}  // namespace kelhead

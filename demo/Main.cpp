/*
 * Builds the demo's main form, either from the built-in TMAINFORM layout or from one set earlier
 * by UseMainFormLayout, and supplies the two handlers that layout binds. The chosen layout is
 * file-scope state that each constructor reads, so it must be set before the form is created.
 */
#include "Main.h"

#include <kelhead/controls/Dialogs.h>

#include <optional>
#include <utility>

namespace kelhead {

TMainForm* MainForm = nullptr;

void RegisterMainFormUnit() { TMainFormBase::RegisterLayout(); }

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

// With a layout in place, its text and source name are used; otherwise the stored layout is used
// under the name TMAINFORM.
TMainForm::TMainForm(TComponent* owner)
    : TMainFormBase(owner, LayoutInPlace ? std::string_view(LayoutInPlace->Text) : StoredLayout(),
                    LayoutInPlace ? LayoutInPlace->SourceName : "TMAINFORM") {}

void TMainForm::KelHeadLabel1GlyphDblClick(TObject*) { Close(); }

void TMainForm::KelHeadLabel1DblClick(TObject*) { ShowMessage("You \"doubleclicked\" the header..."); }

}  // namespace kelhead

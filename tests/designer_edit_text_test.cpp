// The designed form's stored text after each edit, as the designer keeps it
// (TFormTextCache writes only what an edit can have touched): the same bytes
// as writing the whole form, through edits that reach beyond the component
// edited (siblings that align, labels that take a panel's font, references
// to a renamed or deleted component, pasted and added components). Undo
// across those edits gives back every state's bytes, and each state reads
// back as itself.

#include <kelhead/controls/Menus.h>
#include <kelhead/controls/WinControl.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignClipboard.h"
#include "DesignDocument.h"
#include "DesignKeys.h"
#include "DesignPlace.h"
#include "FormTextCache.h"
#include "PropertyRows.h"
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Two panels: in the left one two header labels aligned to the top and an
// edit; in the right one a label naming that edit, a header label naming
// the pop-up menu, and the menu on the form.
const char* const Fixture =
    "object Sheet: TSheet\n"
    "  ClientHeight = 200\n"
    "  ClientWidth = 300\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  object Left: TPanel\n"
    "    Width = 150\n"
    "    Height = 200\n"
    "    object Title: TKelHeadLabel\n"
    "      Align = alTop\n"
    "      Caption = 'Title'\n"
    "    end\n"
    "    object Under: TKelHeadLabel\n"
    "      Top = 40\n"
    "      Align = alTop\n"
    "      Caption = 'Under'\n"
    "    end\n"
    "    object Name1: TEdit\n"
    "      Left = 8\n"
    "      Top = 100\n"
    "      Width = 100\n"
    "      Height = 21\n"
    "    end\n"
    "  end\n"
    "  object Right: TPanel\n"
    "    Left = 150\n"
    "    Width = 150\n"
    "    Height = 200\n"
    "    object Prompt: TLabel\n"
    "      Left = 8\n"
    "      Top = 8\n"
    "      Caption = 'Name:'\n"
    "      FocusControl = Name1\n"
    "    end\n"
    "    object Head: TKelHeadLabel\n"
    "      Left = 8\n"
    "      Top = 40\n"
    "      Caption = 'Menu'\n"
    "      PopupMenu = Menu1\n"
    "    end\n"
    "  end\n"
    "  object Menu1: TPopupMenu\n"
    "    object Open1: TMenuItem\n"
    "      Caption = 'Open'\n"
    "    end\n"
    "  end\n"
    "end\n";

TPropertyEditor* Find(std::vector<TInspectorRow>& rows, const std::string& path) {
  for (TInspectorRow& row : rows) {
    if (row.Path == path) return row.Editor.get();
    if (TPropertyEditor* e = Find(row.Children, path)) return e;
  }
  return nullptr;
}

// An inspector edit of one property, with what the inspector does after it.
std::vector<TComponent*> SetProperty(TForm& form, const std::string& component, const std::string& path,
                                     const std::string& value) {
  TComponent* c = component == form.Name() ? &form : form.FindComponent(component);
  if (!c) throw std::logic_error("no " + component);
  std::vector<TInspectorRow> rows = BuildInspectorRows(c, &form);
  TPropertyEditor* editor = Find(rows, path);
  if (!editor) throw std::logic_error("no row " + path);
  const std::string oldName = form.Name();
  editor->SetValue(value);
  SizeEditedToContent(c);
  if (c == &form) static_cast<TDesignForm&>(form).FormRenamed(oldName);
  return {c};
}

struct TEdit {
  const char* Name;
  // Makes the edit on the form; what was edited, as the window passes it on.
  std::function<std::vector<TComponent*>(TDesignForm&)> Make;
  // A piece of text the form's stored text holds afterwards, to see the
  // edit reached where it should (empty: nothing to look for).
  const char* Holds = "";
};

const std::vector<TEdit>& Edits() {
  static const std::vector<TEdit> edits = {
      {"a header label's font grows it: the one aligned under it moves down",
       [](TDesignForm& f) { return SetProperty(f, "Title", "Font.Height", "-24"); }},
      {"a panel's font: the label in it that takes it sizes itself again",
       [](TDesignForm& f) { return SetProperty(f, "Right", "Font.Height", "-20"); }},
      {"an edit renamed: the label in the other panel names it so",
       [](TDesignForm& f) { return SetProperty(f, "Name1", "Name", "NameEdit"); }, "FocusControl = NameEdit"},
      {"the pop-up menu renamed: the header label names it so",
       [](TDesignForm& f) { return SetProperty(f, "Menu1", "Name", "Actions"); }, "PopupMenu = Actions"},
      {"a header label moved by an arrow key",
       [](TDesignForm& f) {
         auto* head = dynamic_cast<TControl*>(f.FindComponent("Head"));
         head->SetBounds(head->Left() + 8, head->Top(), head->Width(), head->Height());
         return std::vector<TComponent*>{head};
       }},
      {"the header label and the menu pasted onto the left panel",
       [](TDesignForm& f) {
         const std::string copied = CopiedText(f, {f.FindComponent("Head"), f.FindComponent("Actions")});
         return PasteText(f, *dynamic_cast<TWinControl*>(f.FindComponent("Left")), copied);
       }},
      {"the edit deleted: the label names nothing, the edits' panel keeps the rest",
       [](TDesignForm& f) {
         DeleteDesigned({f.FindComponent("NameEdit")});
         return std::vector<TComponent*>{};
       }},
      {"a menu item added to the menu",
       [](TDesignForm& f) { return std::vector<TComponent*>{AddMenuItem(f, *f.FindComponent("Actions"))}; }},
      {"the pasted header label's caption (pasted under its class's next name)",
       [](TDesignForm& f) { return SetProperty(f, "KelHeadLabel1", "Caption", "Pasted"); }, "Caption = 'Pasted'"},
      {"the form renamed: its class follows",
       [](TDesignForm& f) { return SetProperty(f, "Sheet", "Name", "Settings"); }, "object Settings: TSettings"},
  };
  return edits;
}

TEST(DesignerEditText, EachEditGivesTheBytesOfTheWholeFormWritten) {
  const auto document = TDesignDocument::Recovered(*TDesignDocument::NewForm(), Fixture, "fixture");
  TDesignForm& form = *document->Form();
  TFormTextCache text;
  ASSERT_EQ(text.Reset(&form), WriteComponent(&form));
  for (const TEdit& edit : Edits()) {
    SCOPED_TRACE(edit.Name);
    const std::string before = text.Text();
    const std::vector<TComponent*> changed = edit.Make(form);
    const std::string& kept = text.Update(changed);
    ASSERT_EQ(kept, WriteComponent(&form));
    EXPECT_NE(kept, before) << "the edit changed nothing";
    EXPECT_NE(kept.find(edit.Holds), std::string::npos);
  }
  EXPECT_EQ(text.Text().find("FocusControl"), std::string::npos) << "the deleted edit is still named";
}

// Undoing every edit gives back the bytes opened, redoing them the last
// ones; every state between reads back as itself.
TEST(DesignerEditText, UndoAcrossRenamesPastesAndFontChangesGivesEveryStateBack) {
  auto document = TDesignDocument::Recovered(*TDesignDocument::NewForm(), Fixture, "fixture");
  TFormTextCache text;
  TUndoHistory history;
  history.Reset(text.Reset(document->Form()));
  std::vector<std::string> states{history.Current()};
  for (const TEdit& edit : Edits()) {
    const std::vector<TComponent*> changed = edit.Make(*document->Form());
    ASSERT_TRUE(history.Record(text.Update(changed))) << edit.Name;
    states.push_back(history.Current());
  }
  const auto readsBack = [&](const std::string& state) {
    const auto again = TDesignDocument::Recovered(*document, state, "undo");
    return WriteComponent(again->Form()) == state;
  };
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    SCOPED_TRACE("undo to the state before: " + std::string(Edits()[i - 1].Name));
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.Undo(), states[i - 1]);
    EXPECT_TRUE(readsBack(history.Current()));
  }
  EXPECT_FALSE(history.CanUndo());
  for (std::size_t i = 1; i < states.size(); ++i) {
    SCOPED_TRACE("redo: " + std::string(Edits()[i - 1].Name));
    EXPECT_EQ(history.Redo(), states[i]);
  }
  EXPECT_TRUE(readsBack(history.Current()));
}

// After undo the form is read again: the text starts over from the form read.
TEST(DesignerEditText, AnEditAfterUndoWritesTheFormReadAgain) {
  auto document = TDesignDocument::Recovered(*TDesignDocument::NewForm(), Fixture, "fixture");
  TFormTextCache text;
  TUndoHistory history;
  history.Reset(text.Reset(document->Form()));
  ASSERT_TRUE(history.Record(text.Update(SetProperty(*document->Form(), "Head", "Caption", "Changed"))));
  document = TDesignDocument::Recovered(*document, history.Undo(), "undo");
  text.Reset(document->Form());
  const std::string& kept = text.Update(SetProperty(*document->Form(), "Prompt", "Caption", "Again"));
  EXPECT_EQ(kept, WriteComponent(document->Form()));
  EXPECT_NE(kept.find("Caption = 'Menu'"), std::string::npos);
}

}  // namespace

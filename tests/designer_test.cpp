// The form designer without its window: loading in design mode, the
// FormMove question, run-time behaviour switched off while designing, the
// save round trip, sizes given by hand through undo and redo, hit testing,
// and the --dump rows.

#include <kelhead/controls/Dialogs.h>
#include <kelhead/core/Messages.h>
#include <kelhead/graphics/Canvas.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignClipboard.h"
#include "DesignDocument.h"
#include "DesignDrag.h"
#include "DesignHitTest.h"
#include "DesignKeys.h"
#include "DesignPlace.h"
#include "DumpCommand.h"
#include "Main.h"
#include "PropertyRows.h"
#include "UndoHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// Answers every confirmation with Answer and counts what was asked.
class TAnsweringDialogs : public TDialogService {
 public:
  TAnsweringDialogs(TModalResult answer, std::vector<std::string>* asked) : FAnswer(answer), FAsked(asked) {}
  void ShowMessage(const std::string& text, const std::string&) override { FAsked->push_back(text); }
  TModalResult Confirm(const std::string& text, const std::string&) override {
    FAsked->push_back(text);
    return FAnswer;
  }
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    FAsked->push_back(text);
    return mrOk;
  }

 private:
  TModalResult FAnswer;
  std::vector<std::string>* FAsked;
};

class TDialogsScope {
 public:
  explicit TDialogsScope(TModalResult answer)
      : FPrevious(SetDialogService(std::make_unique<TAnsweringDialogs>(answer, &Asked))) {}
  ~TDialogsScope() { SetDialogService(std::move(FPrevious)); }
  std::vector<std::string> Asked;

 private:
  std::unique_ptr<TDialogService> FPrevious;
};

// The editor of a row by path, searching groups too.
TPropertyEditor* Find(std::vector<TInspectorRow>& rows, const std::string& path) {
  for (TInspectorRow& row : rows) {
    if (row.Path == path) return row.Editor.get();
    if (TPropertyEditor* e = Find(row.Children, path)) return e;
  }
  return nullptr;
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("kelhead_designer_test_" + name)).string();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

constexpr const char* kLabelForm =
    "object Sheet: TSheetForm\n"
    "  object Body: TPanel\n"
    "    Width = 200\n"
    "    Height = 100\n"
    "    object Loose: TKelHeadLabel\n"
    "      Left = 4\n"
    "      Top = 40\n"
    "      AutoBounds = False\n"
    "      FormMove = True\n"
    "      Caption = 'Loose'\n"
    "      OnClick = LooseClick\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST(DesignForm, LoadsInDesignModeWithoutAskingAndKeepsStoredValues) {
  TDialogsScope dialogs(mrYes);
  TDesignForm form(nullptr, kLabelForm, "sheet.txt");
  auto* loose = dynamic_cast<TKelHeadLabel*>(form.FindComponent("Loose"));
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(dialogs.Asked.empty());
  EXPECT_TRUE(form.IsDesigning());
  EXPECT_TRUE(loose->IsDesigning());
  EXPECT_TRUE(loose->FormMove());
  EXPECT_EQ(loose->Align(), alNone);
  EXPECT_EQ(form.ClassInfo().Name, "TSheetForm");
  EXPECT_EQ(loose->OnClick().MethodName, "LooseClick");
  // After loading, the same change is a design decision and is asked about.
  loose->SetFormMove(false);
  loose->SetFormMove(true);
  EXPECT_EQ(dialogs.Asked, (std::vector<std::string>{"Set Align to top?"}));
  EXPECT_EQ(loose->Align(), alTop);
}

// Opening, undoing (reading a state back) and pasting read the same stored
// text the same way: none of them asks the FormMove question, so the label
// keeps the alignment the text gives it.
TEST(DesignForm, StoredTextIsReadAlikeWithoutQuestionsWhetherOpenedUndoneOrPasted) {
  const std::string label =
      "object Loose: TKelHeadLabel\n  Left = 4\n  Top = 40\n  AutoBounds = False\n  FormMove = True\n"
      "  Caption = 'Loose'\nend\n";
  const std::string form = "object Sheet: TForm\n  ClientWidth = 300\n  ClientHeight = 120\n" + label + "end\n";
  const std::string path = TempPath("form_move.txt");
  WriteFile(path, form);
  const auto empty = TDesignDocument::NewForm();
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TDesignDocument>()> Read;
  } cases[] = {
      {"opened", [&] { return TDesignDocument::OpenFile(path); }},
      {"undone", [&] { return TDesignDocument::Recovered(*empty, form, "undo"); }},
      {"pasted",
       [&] {
         auto document = TDesignDocument::NewForm();
         PasteText(*document->Form(), *document->Form(), label);
         return document;
       }},
  };
  std::string first;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDialogsScope dialogs(mrYes);
    const auto document = c.Read();
    EXPECT_TRUE(dialogs.Asked.empty());
    auto* loose = dynamic_cast<TKelHeadLabel*>(document->FindComponent("Loose"));
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->FormMove());
    EXPECT_EQ(loose->Align(), alNone);
    const std::string written = WriteComponents(document->Form(), {loose});
    if (first.empty()) first = written;
    EXPECT_EQ(written, first);
  }
  std::filesystem::remove(path);
}

TEST(DesignForm, RefusesARootThatIsNotAForm) {
  EXPECT_THROW(TDesignForm(nullptr, "object P: TPanel\nend\n", "panel.txt"), EStoredRootError);
  EXPECT_THROW(TDesignForm(nullptr, "object P: TForm\n  Nonsense = 1\nend\n", "bad.txt"), EFormError);
}

TEST(DesignForm, FormMoveQuestionThroughTheInspector) {
  struct TCase {
    bool Designing;
    TAlign Align;
    TModalResult Answer;
    int Questions;
    TAlign AlignAfter;
  } cases[] = {
      {true, alNone, mrYes, 1, alTop},
      {true, alBottom, mrNo, 1, alBottom},
      {true, alTop, mrYes, 0, alTop},
      {false, alNone, mrYes, 0, alNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "designing " << c.Designing << ", align " << int(c.Align));
    TForm form(nullptr);
    form.SetDesigning(c.Designing);
    auto* label = new TKelHeadLabel(&form);
    label->SetParent(&form);
    label->SetAlign(c.Align);
    auto rows = BuildInspectorRows(label, &form);
    TDialogsScope dialogs(c.Answer);
    Find(rows, "FormMove")->SetValue("True");
    EXPECT_EQ(int(dialogs.Asked.size()), c.Questions);
    if (c.Questions) {
      EXPECT_EQ(dialogs.Asked[0], "Set Align to top?");
    }
    EXPECT_TRUE(label->FormMove());
    EXPECT_EQ(label->Align(), c.AlignAfter);
  }
}

// Records the move command a header label sends to its window.
class TMoveRecordingForm : public TForm {
 public:
  using TForm::TForm;
  int Moves = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_SYSCOMMAND)
      ++Moves;
    else
      TForm::WndProc(m);
  }
};

// Design mode changes only what the FormMove setter asks; a designer keeps
// input away from the designed controls itself (see the end-to-end test).
TEST(DesignForm, DesignModeLeavesTheLabelsMouseHandlingAsAtRunTime) {
  for (const bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "design mode" : "run time");
    TMoveRecordingForm form(nullptr);
    auto* label = new TKelHeadLabel(&form);
    label->SetParent(&form);
    label->SetBounds(0, 0, 100, 20);
    label->SetFormMove(true);
    form.SetDesigning(designing);
    std::vector<std::string> events;
    label->SetOnClick({"Click", [&](TObject*) { events.push_back("Click"); }});
    label->SetOnDblClick({"DblClick", [&](TObject*) { events.push_back("DblClick"); }});
    label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(50, 10));
    label->Perform(WM_LBUTTONUP, 0, MakePointParam(50, 10));
    label->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakePointParam(50, 10));
    EXPECT_EQ(form.Moves, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Click", "DblClick"}));
  }
}

TEST(DesignDocument, BuiltInLayoutReadsAsTheDemoReadsIt) {
  auto document = TDesignDocument::OpenBuiltIn();
  TMainForm demo(nullptr);
  EXPECT_EQ(WriteComponent(document->Form()), WriteComponent(&demo));
  EXPECT_FALSE(document->Modified());
  EXPECT_TRUE(document->FileName().empty());
}

TEST(DesignDocument, NewFormIsAnEmptyUnsavedForm1UntilSavedUnderAName) {
  const std::string path = TempPath("new_form.txt");
  auto document = TDesignDocument::NewForm();
  TForm* form = document->Form();
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_TRUE(form->Components().empty());
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_FALSE(document->Modified());
  EXPECT_TRUE(document->IsNew());
  EXPECT_EQ(document->DisplayName(), "Form1 (new form)");
  EXPECT_FALSE(TDesignDocument::OpenBuiltIn()->IsNew());
  // Renamed, the form's class follows its name, as the demo's main form has it.
  auto rows = BuildInspectorRows(form, form);
  Find(rows, "Name")->SetValue("MainForm");
  document->Form()->FormRenamed("Form1");
  EXPECT_EQ(WriteComponent(form).rfind("object MainForm: TMainForm\n", 0), 0u);
  document->SaveAs(path);
  EXPECT_FALSE(document->IsNew());
  EXPECT_EQ(document->DisplayName(), path);
  EXPECT_EQ(WriteComponent(TDesignDocument::OpenFile(path)->Form()), WriteComponent(form));
  std::filesystem::remove(path);
}

TEST(DesignDocument, FormClassFollowsARenameOnlyWhenItFollowedTheName) {
  struct TCase {
    const char* Text;
    const char* NewName;
    const char* FirstLine;
  };
  const TCase cases[] = {
      {"object Form1: TForm1\nend\n", "Settings", "object Settings: TSettings"},
      {"object Form1: TFORM1\nend\n", "Settings", "object Settings: TSettings"},  // any case
      {"object Large: TForm\nend\n", "Huge", "object Huge: TForm"},
      {"object MainForm: TDemoWindow\nend\n", "Other", "object Other: TDemoWindow"},
  };
  for (const TCase& c : cases) {
    TDesignForm form(nullptr, c.Text, "form.txt");
    const std::string oldName = form.Name();
    form.SetName(c.NewName);
    form.FormRenamed(oldName);
    EXPECT_EQ(WriteComponent(&form).substr(0, std::string(c.FirstLine).size()), c.FirstLine) << c.Text;
  }
}

// A new font resizes no header label by itself, but opening the saved form
// sizes it to its content; after an inspector edit the surface shows that
// size already, and saving and opening again keeps it.
TEST(DesignDocument, AnEditShowsTheSizeTheFormWillOpenWith) {
  const std::string path = TempPath("self_sizing.txt");
  {
    std::ofstream out(path);
    out << "object Sheet: TForm\n  Font.Height = -11\n  Font.Name = 'Tahoma'\n"
           "  object Title: TKelHeadLabel\n    Caption = 'Big header'\n  end\nend\n";
  }
  TRect edited;
  {
    auto document = TDesignDocument::OpenFile(path);
    auto* title = dynamic_cast<TKelHeadLabel*>(document->FindComponent("Title"));
    ASSERT_NE(title, nullptr);
    const int before = title->Height();
    auto rows = BuildInspectorRows(title, document->Form());
    Find(rows, "Font.Height")->SetValue("-24");
    EXPECT_EQ(title->Height(), before);  // the setter's rule
    SizeControlsToContent(document->Form());
    TCanvas measure;
    measure.SetFont(*title->Font());
    EXPECT_EQ(title->Height(), measure.TextHeight("Big header"));
    EXPECT_GT(title->Height(), before);
    edited = title->BoundsRect();
    document->SaveAs(path);
  }
  auto reopened = TDesignDocument::OpenFile(path);
  EXPECT_EQ(dynamic_cast<TControl*>(reopened->FindComponent("Title"))->BoundsRect(), edited);
  std::filesystem::remove(path);
}

// A designed form's text height is its font's: it follows a new font, and a
// value typed in the inspector does not take, so the saved form opens again
// at the size it was saved instead of rescaled.
TEST(DesignDocument, FormTextHeightIsItsFontsWhateverIsTyped) {
  auto document = TDesignDocument::NewForm();
  TForm* form = document->Form();
  auto rows = BuildInspectorRows(form, form);
  Find(rows, "Font.Height")->SetValue("-16");
  TCanvas measure;
  measure.SetFont(*form->Font());
  const int followed = measure.TextHeight("0");
  ASSERT_NE(followed, 13);
  EXPECT_EQ(form->TextHeight(), followed);
  Find(rows, "TextHeight")->SetValue("13");
  EXPECT_EQ(form->TextHeight(), followed);
  const std::string saved = WriteComponent(form);
  TDesignForm again(nullptr, saved, "again.txt");
  EXPECT_EQ(WriteComponent(&again), saved);
}

// Whether the control sizes itself now, read through its published switch.
bool SizesItself(const TComponent* c) {
  auto* control = const_cast<TControl*>(dynamic_cast<const TControl*>(c));
  if (!control || control->SelfSizingProperty().empty()) return false;
  const TPropInfo* prop = control->ClassInfo().FindProp(control->SelfSizingProperty());
  return prop && prop->GetOrd(control) != 0;
}

// A size given by hand to a control that sizes itself is what the designer
// shows, what the next inspector edit leaves, what is saved and what undo
// and redo read back; one undo step brings back the old size and the
// self-sizing together.
TEST(DesignDocument, ASizeGivenByHandIsSavedAndUndoneInOneStep) {
  struct TCase {
    const char* Name;
    const char* Class;
    // From the control placed by a click (nullptr: dragged out 384 x 24 at
    // 16, 16), the bounds the designer gives it.
    std::function<TRect(const TRect&)> Give;
  };
  const TCase cases[] = {
      {"header label dragged out", "TKelHeadLabel", nullptr},
      {"label dragged out", "TLabel", nullptr},
      {"header label resized by its corner", "TKelHeadLabel",
       [](const TRect& r) { return DraggedBounds(r, 7, 120, 10, 8); }},
      {"label resized by its left edge", "TLabel", [](const TRect& r) { return DraggedBounds(r, 3, -9, 0, 1); }},
      {"header label, Shift+Down", "TKelHeadLabel",
       [](const TRect& r) { return NudgedBounds(r, TArrow::Down, true, false); }},
      {"label, Shift+Left", "TLabel", [](const TRect& r) { return NudgedBounds(r, TArrow::Left, true, false); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto document = TDesignDocument::NewForm();
    TForm& form = *document->Form();
    TUndoHistory history;
    history.Reset(WriteComponent(&form));
    TControl* control = nullptr;
    TRect before{};
    if (!c.Give) {
      control = dynamic_cast<TControl*>(PlaceComponentIn(form, *FindClass(c.Class), Bounds(16, 16, 384, 24)));
    } else {
      control = dynamic_cast<TControl*>(PlaceComponent(form, *FindClass(c.Class), {16, 16}));
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(SizesItself(control));  // a click leaves it sizing itself
      history.Record(WriteComponent(&form));
      before = control->BoundsRect();
      const TRect r = c.Give(before);
      control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
      EXPECT_NE(KeepSizesGivenByHand({control}, {before}), "");
    }
    ASSERT_NE(control, nullptr);
    const std::string name = control->Name();
    const TRect given = control->BoundsRect();
    if (!c.Give) {
      EXPECT_EQ(given, Bounds(16, 16, 384, 24));
    }
    EXPECT_FALSE(SizesItself(control));
    SizeControlsToContent(&form);  // the next inspector edit
    EXPECT_EQ(control->BoundsRect(), given);
    ASSERT_TRUE(history.Record(WriteComponent(&form)));

    const auto readBack = [&](const std::string& state) {
      return TDesignDocument::Recovered(*document, state, "undo");
    };
    {
      const auto saved = readBack(history.Current());
      EXPECT_EQ(WriteComponent(saved->Form()), history.Current());
      auto* again = dynamic_cast<TControl*>(saved->FindComponent(name));
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again->BoundsRect(), given);
      EXPECT_FALSE(SizesItself(again));
    }
    {
      const auto undone = readBack(history.Undo());
      auto* again = dynamic_cast<TControl*>(undone->FindComponent(name));
      if (!c.Give) {
        EXPECT_EQ(again, nullptr);  // the placement itself is undone
      } else {
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->BoundsRect(), before);
        EXPECT_TRUE(SizesItself(again));
      }
    }
    const auto redone = readBack(history.Redo());
    auto* again = dynamic_cast<TControl*>(redone->FindComponent(name));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->BoundsRect(), given);
    EXPECT_FALSE(SizesItself(again));
  }
}

TEST(DesignDocument, SaveRoundTripKeepsEditsAndNeverWritesAbout) {
  const std::string path = TempPath("round_trip.txt");
  {
    auto document = TDesignDocument::OpenBuiltIn();
    TComponent* title = document->FindComponent("kelheadlabel1");
    ASSERT_NE(title, nullptr);
    auto rows = BuildInspectorRows(title, document->Form());
    // A refused value changes nothing, so nothing is unsaved.
    Find(rows, "Alignment")->SetValue("taCenter");
    EXPECT_FALSE(document->Modified());
    Find(rows, "Gradient.StartColor")->SetValue("clMaroon");
    Find(rows, "Gradient.EndColor")->SetValue("$00336699");
    EXPECT_TRUE(document->Modified());
    document->SaveAs(path);
    EXPECT_FALSE(document->Modified());
    EXPECT_EQ(document->FileName(), path);
  }
  std::ifstream in(path);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.find("About"), std::string::npos);
  EXPECT_NE(saved.find("object MainForm: TMainForm"), std::string::npos);
  EXPECT_NE(saved.find("OnDblClick = KelHeadLabel1DblClick"), std::string::npos);

  auto reopened = TDesignDocument::OpenFile(path);
  auto rows = BuildInspectorRows(reopened->FindComponent("KelHeadLabel1"), reopened->Form());
  EXPECT_EQ(Find(rows, "Gradient.StartColor")->GetValue(), "clMaroon");
  EXPECT_EQ(Find(rows, "Gradient.EndColor")->GetValue(), "$00336699");
  EXPECT_EQ(Find(rows, "FormMove")->GetValue(), "True");
  EXPECT_EQ(Find(rows, "About")->GetValue(), "(About)");
  std::filesystem::remove(path);
}

TEST(DesignDocument, SavesEveryCharacterAsTyped) {
  const std::string path = TempPath("unicode.txt");
  // Latin-1, Hebrew, an ideograph and an emoji with a skin tone.
  const std::string typed =
      "Gr\xC3\xBC\xC3\x9F"
      "e Header \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE6\x97\xA5 "
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
  {
    auto document = TDesignDocument::OpenBuiltIn();
    auto rows = BuildInspectorRows(document->FindComponent("KelHeadLabel1"), document->Form());
    Find(rows, "Caption")->SetValue(typed);
    Find(rows, "SubCaption.Caption")->SetValue("\xD0\x96");
    Find(rows, "BiDiMode")->SetValue("bdRightToLeft");
    EXPECT_EQ(Find(rows, "Caption")->GetValue(), typed);
    document->SaveAs(path);
  }
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("Caption = '" + typed + "'\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("BiDiMode = bdRightToLeft\n"), std::string::npos);
  EXPECT_EQ(saved.find('?'), std::string::npos);

  auto reopened = TDesignDocument::OpenFile(path);
  auto rows = BuildInspectorRows(reopened->FindComponent("KelHeadLabel1"), reopened->Form());
  EXPECT_EQ(Find(rows, "Caption")->GetValue(), typed);
  EXPECT_EQ(Find(rows, "SubCaption.Caption")->GetValue(), "\xD0\x96");
  EXPECT_EQ(Find(rows, "BiDiMode")->GetValue(), "bdRightToLeft");
  std::filesystem::remove(path);
}

TEST(DesignDocument, UnreadableFilesGiveClearErrors) {
  EXPECT_THROW(TDesignDocument::OpenFile(TempPath("does_not_exist.txt")), EDesignError);
  EXPECT_THROW(TDesignDocument::OpenFile(std::filesystem::temp_directory_path().string()), EDesignError);
  auto document = TDesignDocument::OpenBuiltIn();
  EXPECT_THROW(document->SaveAs(TempPath("no_such_dir/x.txt")), EDesignError);
}

TEST(DesignDocument, EventEditorOffersTheFormsMethods) {
  auto document = TDesignDocument::OpenBuiltIn();
  auto rows = BuildInspectorRows(document->FindComponent("KelHeadLabel2"), document->Form());
  TPropertyEditor* onClick = Find(rows, "OnClick");
  EXPECT_EQ(onClick->GetValues(), (std::vector<std::string>{"KelHeadLabel1DblClick", "KelHeadLabel1GlyphDblClick"}));
  onClick->SetValue("KelHeadLabel1DblClick");
  EXPECT_NE(WriteComponent(document->Form()).find("OnClick = KelHeadLabel1DblClick"), std::string::npos);
}

TEST(DesignHitTest, ClicksLandOnTheInnermostControl) {
  auto document = TDesignDocument::OpenBuiltIn();
  TWinControl* form = document->Form();
  struct TCase {
    TPoint At;
    const char* Name;
  } cases[] = {
      {{10, 5}, "KelHeadLabel1"}, {{60, 60}, "Edit1"},         {{20, 140}, "KelHeadLabel3"},
      {{200, 90}, "FramePanel"},  {{10, 35}, "KelHeadLabel2"}, {{0, 0}, "FramePanel"},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlAtDesignPoint(form, c.At)->Name(), c.Name) << c.At.X << "," << c.At.Y;
  EXPECT_EQ(ControlAtDesignPoint(form, {500, 500}), form);
  auto* edit = static_cast<TControl*>(document->FindComponent("Edit1"));
  EXPECT_EQ(BoundsInForm(edit, form), Bounds(55, 53, 130, 21));
}

std::vector<std::string> Names(const std::vector<TControl*>& controls) {
  std::vector<std::string> names;
  for (const TControl* c : controls) names.push_back(c->Name());
  return names;
}

// A pop-up menu's icon and the name written under it hide no control of the
// built-in layout, and lie where its saved file puts them; placed elsewhere,
// what they would hide is told, the panel they lie on not counted.
TEST(DesignHitTest, NonVisualIconsOfTheBuiltInLayoutHideNoControl) {
  auto document = TDesignDocument::OpenBuiltIn();
  TWinControl& form = *document->Form();
  const std::vector<TComponent*> icons = NonVisualComponents(form);
  ASSERT_EQ(icons.size(), 1u);
  TComponent& menu = *icons.front();
  EXPECT_EQ(Names(ControlsUnderIcon(form, menu)), std::vector<std::string>{});
  // Its stored place is kept; its name, which under it would cover "Doubleclick
  // the header!", is written right of it.
  const TRect icon = NonVisualIconRect(menu);
  EXPECT_EQ(icon, Bounds(16, 72, NonVisualIconSize, NonVisualIconSize));
  EXPECT_GT(NonVisualNameRect(form, icon).Left, icon.Right);
  TDesignForm saved(nullptr, WriteComponent(&form), "saved.txt");
  EXPECT_EQ(NonVisualIconRect(*saved.FindComponent(menu.Name())), NonVisualIconRect(menu));

  const struct {
    TPoint At;
    std::vector<std::string> Hidden;
  } cases[] = {
      {{16, 72}, {}},                                     // the name moves beside the icon, off the label under it
      {{16, 90}, {"Label3"}},                             // the icon itself on it
      {{180, 40}, {"KelHeadLabel2", "Edit1", "Label2"}},  // no clear side: the name stays under it
      {{300, 90}, {}},                                    // the name past the form's right edge hides nothing either
      {{200, 93}, {}},                                    // under it the name would reach the bottom label: beside it
      {{200, 92}, {}},
  };
  for (const auto& c : cases) {
    MoveNonVisual(menu, c.At);
    EXPECT_EQ(Names(ControlsUnderIcon(form, menu)), c.Hidden) << c.At.X << "," << c.At.Y;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DumpCommand, PrintsTheInspectorRowsInPublishedOrder) {
  std::ostringstream out, err;
  ASSERT_EQ(RunDump("", "KelHeadLabel1", out, err), 0) << err.str();
  const auto lines = Lines(out.str());
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  for (const char* line : {"Left = 1", "About = (About)", "Alignment = taLeft", "Align = alTop", "FormMove = True",
                           "BoundLines = [blLeft,blTop,blRight,blBottom]", "Gradient = (TGradient)",
                           "Gradient.StartColor = clNavy", "Gradient.EndColor = clWhite", "Font.Height = -16",
                           "SubCaption.Caption = Demonstration", "OnGlyphDblClick = KelHeadLabel1GlyphDblClick"})
    EXPECT_LT(at(line), std::ptrdiff_t(lines.size())) << line;
  // About heads the list; the name, then the placement follow it.
  EXPECT_EQ(lines.front(), "About = (About)");
  EXPECT_EQ(at("About = (About)") + 1, at("Name = KelHeadLabel1"));
  EXPECT_EQ(at("Name = KelHeadLabel1") + 1, at("Tag = 0"));
  EXPECT_EQ(at("Hint = ") + 1, at("Alignment = taLeft"));
  EXPECT_EQ(at("Gradient = (TGradient)") + 1, at("Gradient.ColorSteps = 64"));
  EXPECT_LT(at("OnGlyphDblClick = KelHeadLabel1GlyphDblClick"), at("OnMouseDown = "));
  EXPECT_EQ(lines.back(), "OnStartDrag = ");
  EXPECT_TRUE(err.str().empty());
}

TEST(DumpCommand, ReportsUnknownComponentsAndMalformedForms) {
  const std::string broken = TempPath("broken.txt");
  WriteFile(broken, "object F: TForm\n  Left = \nend\n");
  struct TCase {
    std::string Form, Name, Message;
  } cases[] = {
      {"", "NoSuchLabel", "no component named NoSuchLabel"},
      {broken, "F", broken + ":"},
      {TempPath("missing.txt"), "F", "cannot read"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunDump(c.Form, c.Name, out, err), 1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
  std::filesystem::remove(broken);
}

// ---- Renaming in the inspector's Name row ----

// The row of one component, by path, as the inspector builds it.
TPropertyEditor* RowEditor(std::vector<TInspectorRow>& rows, const std::string& path) {
  for (TInspectorRow& row : rows) {
    if (row.Path == path) return row.Editor.get();
    if (TPropertyEditor* found = RowEditor(row.Children, path)) return found;
  }
  return nullptr;
}

TEST(RenameTest, NamesMustBeIdentifiersUniqueInTheForm) {
  const struct {
    const char* Component;
    const char* NewName;
    const char* Problem;  // empty: accepted
  } cases[] = {
      {"Edit1", "ProxyField", ""},
      {"Edit1", "_proxy2", ""},
      {"Edit1", "  Padded  ", ""},  // spaces around are dropped
      {"Edit1", "edit1", ""},       // its own name in another case
      {"MainForm", "SettingsForm", ""},
      {"Edit1", "", "a component needs a name"},
      {"Edit1", "2ndField", "'2ndField' is not a valid name"},
      {"Edit1", "Proxy Field", "'Proxy Field' is not a valid name"},
      {"Edit1", "Feld\xC3\xA4", "is not a valid name"},
      {"Edit1", "Label1", "a component called Label1 is already on the form"},
      {"Edit1", "EDIT2", "a component called Edit2 is already on the form"},
      {"Edit1", "mainform", "the form is already called MainForm"},
      {"MainForm", "PopupMenu", "a component called PopupMenu is already on the form"},
      // The form's class follows its name: one the reader knows as no form
      // would save a file the designer cannot open.
      {"MainForm", "Panel", "the stored root Panel is a TPanel, not a form"},
      {"MainForm", "kelheadlabel", "is a Tkelheadlabel, not a form"},
      {"MainForm", "Form", ""},  // a TForm: a form
      {"Edit1", "Panel", ""},    // a component's class never follows its name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Component) + " -> " + c.NewName);
    auto document = TDesignDocument::OpenBuiltIn();
    TComponent* component = document->FindComponent(c.Component);
    ASSERT_NE(component, nullptr);
    auto rows = BuildInspectorRows(component, document->Form());
    TPropertyEditor* name = RowEditor(rows, "Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetValue(), c.Component);
    if (*c.Problem == '\0') {
      name->SetValue(c.NewName);
      const std::string given = c.NewName;
      const std::string expected =
          given.substr(given.find_first_not_of(' '), given.find_last_not_of(' ') - given.find_first_not_of(' ') + 1);
      EXPECT_EQ(component->Name(), expected);
      EXPECT_EQ(document->FindComponent(expected), component);
    } else {
      try {
        name->SetValue(c.NewName);
        ADD_FAILURE() << "accepted";
      } catch (const EPropertyError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Problem), std::string::npos) << e.what();
      }
      EXPECT_EQ(component->Name(), c.Component);
      EXPECT_EQ(document->Form()->ClassInfo().Name, "TMainForm");
      EXPECT_EQ(WriteComponent(document->Form()), WriteComponent(TDesignDocument::OpenBuiltIn()->Form()));
    }
  }
}

// Only a class that follows the form's name can become one that is no form.
TEST(RenameTest, AFormWhoseClassStaysMayTakeAClassLikeName) {
  TDesignForm form(nullptr, "object Sheet: TSheetForm\nend\n", "sheet.txt");
  auto rows = BuildInspectorRows(&form, &form);
  RowEditor(rows, "Name")->SetValue("Panel");
  form.FormRenamed("Sheet");
  EXPECT_EQ(form.ClassInfo().Name, "TSheetForm");
  EXPECT_NO_THROW(TDesignForm(nullptr, WriteComponent(&form), "saved.txt"));
}

// References are pointers: renaming their target changes what the writer
// writes, and the written form reads back with the references bound.
TEST(RenameTest, ReferencesFollowTheRenameIntoTheStoredForm) {
  auto document = TDesignDocument::OpenBuiltIn();
  for (const auto& [from, to] : {std::pair{"Edit1", "ProxyField"}, std::pair{"PopupMenu", "StatusMenu"}}) {
    auto rows = BuildInspectorRows(document->FindComponent(from), document->Form());
    RowEditor(rows, "Name")->SetValue(to);
  }
  const std::string text = WriteComponent(document->Form());
  EXPECT_NE(text.find("object ProxyField: TEdit"), std::string::npos);
  EXPECT_NE(text.find("      FocusControl = ProxyField\n"), std::string::npos);
  EXPECT_NE(text.find("      PopupMenu = StatusMenu\n"), std::string::npos);
  EXPECT_EQ(text.find("Edit1"), std::string::npos);
  EXPECT_TRUE(document->Modified());

  const std::string path = TempPath("renamed.txt");
  WriteFile(path, text);
  auto reopened = TDesignDocument::OpenFile(path);
  auto rows = BuildInspectorRows(reopened->FindComponent("KelHeadLabel2"), reopened->Form());
  EXPECT_EQ(RowEditor(rows, "FocusControl")->GetValue(), "ProxyField");
}

// A caption that shows the component's name, as a placed component's does,
// follows a rename; any other caption stays.
TEST(RenameTest, ACaptionThatIsTheNameFollowsTheRename) {
  TDesignForm form(nullptr,
                   "object Sheet: TForm\n"
                   "  object Label1: TLabel\n    Caption = 'Label1'\n  end\n"
                   "  object Label2: TLabel\n    Caption = 'Port:'\n  end\n"
                   "  object Edit1: TEdit\n  end\n"
                   "end\n",
                   "sheet.txt");
  const struct {
    const char* From;
    const char* To;
    const char* Caption;  // after the rename
  } cases[] = {{"Label1", "ProxyLabel", "ProxyLabel"}, {"Label2", "PortLabel", "Port:"}, {"Edit1", "ProxyField", ""}};
  for (const auto& c : cases) {
    auto* control = dynamic_cast<TControl*>(form.FindComponent(c.From));
    ASSERT_NE(control, nullptr) << c.From;
    auto rows = BuildInspectorRows(control, &form);
    RowEditor(rows, "Name")->SetValue(c.To);
    EXPECT_EQ(control->Name(), c.To);
    EXPECT_EQ(control->Caption(), c.Caption) << c.From;
  }
}

// Cursor numbers show by name in the inspector and stay numbers in the file.
TEST(InspectorRowsTest, CursorShowsByNameAndIsStoredAsANumber) {
  auto document = TDesignDocument::OpenBuiltIn();
  TComponent* label = document->FindComponent("Label1");
  auto rows = BuildInspectorRows(label, document->Form());
  TPropertyEditor* cursor = RowEditor(rows, "Cursor");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetValue(), "crDefault");
  EXPECT_EQ(cursor->GetValues(), (std::vector<std::string>{"crDefault", "crDrag", "crNoDrop"}));
  const struct {
    const char* Typed;
    const char* Shown;
    const char* Stored;
  } cases[] = {{"crdrag", "crDrag", "Cursor = -12"},
               {"-13", "crNoDrop", "Cursor = -13"},
               {" 5 ", "5", "Cursor = 5"},
               {"crDefault", "crDefault", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    cursor->SetValue(c.Typed);
    EXPECT_EQ(cursor->GetValue(), c.Shown);
    const std::string text = WriteComponent(document->Form());
    if (c.Stored)
      EXPECT_NE(text.find(c.Stored), std::string::npos);
    else
      EXPECT_EQ(text.find("Cursor ="), std::string::npos);
  }
  EXPECT_THROW(cursor->SetValue("crHand"), EPropertyError);
  EXPECT_EQ(cursor->GetValue(), "crDefault");
}

}  // namespace

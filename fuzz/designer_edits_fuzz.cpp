// Edits a designed form as the designer's window does, with the edits read
// from the input, then holds the document to what the window promises:
//
//   - what is saved now reads back, and saving that again gives the same
//     bytes (every state the undo history steps through, too);
//   - undoing every change gives back the bytes the form was opened with,
//     and redoing as many the bytes from before the undoing;
//   - the stored text kept after each change (written again only where the
//     change can have reached) is the bytes of the whole form written;
//   - an edit the inspector refuses (it shows the exception) changes nothing,
//     and a paste that is refused pastes nothing.
//
// Anything else (a crash, an exception where the window catches none, a
// sanitizer report) is a finding too.
//
// The input: one byte chooses the starting form, a built-in one or the text
// up to the first NUL byte that follows; then each edit is one byte for its
// kind and a few for its arguments (components by index, the form first;
// points, distances, property rows and values from small tables). Missing
// bytes read as 0. The window's glue (TDesignerWindow, TDesignSurface,
// TInspectorView) is Qt; TSession below does what they do between the model
// functions they call, step for step. KELHEAD_FUZZ_LOG=1 in the environment
// lists the edits an input made.

#include <kelhead/controls/Dialogs.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/graphics/Font.h>
#include <kelhead/platform/Platform.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignAlign.h"
#include "DesignClipboard.h"
#include "DesignDocument.h"
#include "DesignDrag.h"
#include "DesignHitTest.h"
#include "DesignKeys.h"
#include "DesignPlace.h"
#include "FormTextCache.h"
#include "PropertyRows.h"
#include "UndoHistory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace kelhead;

namespace {

// The edits made so far on the current input, for a finding's report.
std::string Log;

[[noreturn]] void Finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "designer edits finding: %s\n--- edits:\n%s--- detail:\n%s\n", what, Log.c_str(),
               detail.c_str());
  std::abort();
}

// ---- the input ----

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  bool AtEnd() const { return FAt >= FSize; }
  std::uint8_t Byte() { return AtEnd() ? 0 : FData[FAt++]; }
  // One of count choices (count > 0).
  std::size_t Choice(std::size_t count) { return Byte() % count; }
  // Two bytes, low first.
  int Word() {
    const int low = Byte();
    return low | Byte() << 8;
  }
  bool Flag() { return Byte() & 1; }
  // The bytes up to the next NUL (or the end), which is passed over.
  std::string_view Text() {
    const std::size_t from = FAt;
    while (FAt < FSize && FData[FAt] != 0) ++FAt;
    const std::string_view text(reinterpret_cast<const char*>(FData) + from, FAt - from);
    if (FAt < FSize) ++FAt;
    return text;
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FAt = 0;
};

// ---- the starting forms ----

// A header label with everything switched on, on an aligned panel, with a
// reference to an edit box and a pop-up menu.
constexpr std::string_view KindsForm = R"(object KindsForm: TForm
  Left = 10
  Top = -20
  BorderStyle = bsSingle
  Caption = 'Kinds'
  ClientHeight = 120
  ClientWidth = 240
  Color = $00FF8000
  Font.Charset = ANSI_CHARSET
  Font.Color = clMaroon
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  PixelsPerInch = 96
  TextHeight = 16
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 240
    Height = 120
    Align = alClient
    BevelInner = bvLowered
    BorderWidth = 2
    TabOrder = 0
    object Head: TKelHeadLabel
      Left = 3
      Top = 3
      Width = 190
      Height = 20
      Alignment = taRight
      AutoBounds = False
      BoundLines = [blLeft, blBottom]
      GlyphMode = gmOverlayed
      Gradient.ColorSteps = 7
      SubCaption.Caption = 'Sub'
      SubCaption.Ellipsis = True
      Caption = '&Head && more'
      FocusControl = Edit1
      PopupMenu = Menu1
    end
    object Edit1: TEdit
      Left = 10
      Top = 40
      Width = 100
      Height = 21
      TabOrder = 0
      Text = 'typed'
    end
    object Caption1: TLabel
      Left = 10
      Top = 70
      Caption = 'Port:'
      FocusControl = Edit1
    end
  end
  object Menu1: TPopupMenu
    Left = 200
    Top = 60
    object Item1: TMenuItem
      Caption = 'Item'
      Checked = True
    end
  end
end
)";

// Self-sizing header labels aligned in a panel, one anchored, in a form with
// a larger font.
constexpr std::string_view AlignedForm = R"(object AlignedForm: TForm
  Left = 0
  Top = 0
  Caption = 'Aligned'
  ClientHeight = 200
  ClientWidth = 300
  Font.Height = -16
  Font.Name = 'Tahoma'
  PixelsPerInch = 96
  object Top1: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 90
    Align = alTop
    TabOrder = 0
    object Title: TKelHeadLabel
      Left = 1
      Top = 1
      Align = alTop
      Caption = 'Title'
      SubCaption.Caption = 'sub'
    end
    object Side: TKelHeadLabel
      Left = 200
      Top = 40
      Anchors = [akTop, akRight]
      Caption = 'Side'
    end
    object Note: TLabel
      Left = 8
      Top = 60
      Caption = 'A note'
    end
  end
  object Field: TEdit
    Left = 8
    Top = 100
    Width = 120
    Height = 24
    TabOrder = 1
  end
end
)";

enum class TStart : std::uint8_t { NewForm, BuiltIn, Kinds, Aligned, FromInput, Count };

// A document for stored text, as File > Open reads a file (nothing skipped).
std::unique_ptr<TDesignDocument> Opened(std::string_view text, const std::string& name) {
  return TDesignDocument::Recovered(*TDesignDocument::NewForm(), text, name);
}

std::unique_ptr<TDesignDocument> OpenStart(TInput& in, TStart& start) {
  start = static_cast<TStart>(in.Choice(std::size_t(TStart::Count)));
  switch (start) {
    case TStart::NewForm:
      return TDesignDocument::NewForm();
    case TStart::BuiltIn:
      return TDesignDocument::OpenBuiltIn();
    case TStart::Kinds:
      return Opened(KindsForm, "kinds.txt");
    case TStart::Aligned:
      return Opened(AlignedForm, "aligned.txt");
    case TStart::FromInput:
    case TStart::Count:
      break;
  }
  return Opened(in.Text(), "input.txt");
}

// ---- what the input picks from ----

// Property values: plausible and implausible texts, numbers at and past the
// limits, fonts, colours, sets, alignments, captions in odd UTF-8.
const std::vector<std::string>& ValueTexts() {
  static const std::vector<std::string> values = {
      "0",
      "1",
      "-1",
      "2",
      "7",
      "13",
      "16",
      "-11",
      "-13",
      "-16",
      "-24",
      "-72",
      "255",
      "256",
      "1000",
      "32767",
      "32768",
      "-32768",
      "-32769",
      "65535",
      "65536",
      "100000",
      "16777215",
      "16777216",
      "-16777215",
      "-16777216",
      "2147483647",
      "2147483648",
      "-2147483648",
      "-2147483649",
      "99999999999999999999",
      " 12 ",
      "+5",
      "$10",
      "0x10",
      "1e3",
      "1.5",
      "",
      " ",
      "True",
      "False",
      "true",
      "0",
      "clRed",
      "clNone",
      "clDefault",
      "clBtnFace",
      "clWindowText",
      "$00FF00FF",
      "$FFFFFFFF",
      "$1FFFFFFF",
      "$80000005",
      "Tahoma",
      "Arial",
      "Courier New",
      "Times New Roman",
      "NoSuchFace",
      "[]",
      "[fsBold]",
      "[fsBold,fsItalic,fsUnderline,fsStrikeOut]",
      "[akLeft,akTop]",
      "[akLeft,akTop,akRight,akBottom]",
      "[akRight,akBottom]",
      "[akLeft]",
      "[blLeft,blTop]",
      "[nonsense]",
      "alNone",
      "alTop",
      "alBottom",
      "alLeft",
      "alRight",
      "alClient",
      "taCenter",
      "taRightJustify",
      "bdRightToLeft",
      "Caption",
      "&Caption && more",
      "'quoted'",
      "''",
      "#13#10",
      "a\nb",
      "tab\there",
      "Gr\xC3\xBC\xC3\x9F"
      "e",
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",  // Latin-1, Hebrew
      "\xE2\x80\xAEreversed",
      "e\xCC\x81\xCC\x81\xCC\x81",  // a right-to-left override, stacked accents
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
      "\xE6\x97\xA5\xE6\x9C\xAC",  // an emoji with a skin tone, ideographs
      "\xC3",
      "\xFF\xFE",
      "\xED\xA0\x80",
      "\xC0\x80",
      "nul\x01"
      "byte",  // malformed UTF-8, a control character
      std::string(300, 'W'),
      std::string(40000, 'x'),
      "...",
      "(None)",
      "(TFont)",
      "Edit1",
      "Label1",
      "Panel1",
      "Menu1",
      "PopupMenu",
      "KelHeadLabel1DblClick",
      "Handler",
  };
  return values;
}

// Rows the input reaches often, where stored forms have gone wrong before.
constexpr std::string_view FocusRows[] = {
    "Left",
    "Top",
    "Width",
    "Height",
    "ClientWidth",
    "ClientHeight",
    "Caption",
    "AutoBounds",
    "AutoSize",
    "Align",
    "Anchors",
    "Anchors.akRight",
    "Anchors.akBottom",
    "Font",
    "Font.Height",
    "Font.Size",
    "Font.Name",
    "Font.Style",
    "TextHeight",
    "PixelsPerInch",
    "Scaled",
    "SubCaption.Caption",
    "SubCaption.Ellipsis",
    "SubCaption.Size",
    "Text",
    "TabOrder",
    "Visible",
    "FormMove",
    "ParentFont",
    "Constraints.MaxWidth",
    "Constraints.MinHeight",
    "WordWrap",
    "Margin",
    "Spacing",
    "FocusControl",
    "PopupMenu",
    "Name",
    "Color",
    "Gradient.StartColor",
};

constexpr std::string_view Names[] = {
    "Label1", "Edit1", "Panel1",     "Form1", "MainForm", "Head", "KelHeadLabel1", "PopupMenu1", "MenuItem1",
    "X",      "_a9",   "  Padded  ", "",      "2nd",      "a b",  "Feld\xC3\xA4",  "TForm",      "Sheet",
};

constexpr std::string_view FontNames[] = {"Tahoma", "Arial", "Courier New", "DejaVu Sans", "NoSuchFace", ""};
constexpr int FontSizes[] = {0, 1, 6, 8, 9, 12, 14, 20, 36, 72, 200, 1000, 32767};
constexpr TColor Colors[] = {clRed, clBlack, clWhite, clNavy, TColor(0x00336699)};  // what a colour dialog returns

// A distance the mouse is dragged: mostly small, sometimes far.
int Distance(TInput& in) {
  static constexpr int far[] = {-16777216, -100000, -32768, -5000, -1000, 1000, 5000, 32767, 100000, 16777216};
  const std::uint8_t b = in.Byte();
  if (b >= 240) return far[(b - 240) % std::size(far)];
  return (int(b) - 120) * 2;
}

int Grid(TInput& in) {
  static constexpr int grids[] = {DefaultDesignGrid, 1, 4, 16};
  return grids[in.Choice(std::size(grids))];
}

// ---- the window's dialogs ----

// What the next question, font or colour dialog answers; set by the edit
// that may ask.
struct TAnswers {
  TModalResult Confirm = mrYes;
  std::optional<TColor> Color;
  bool FontChosen = false;
  std::string FontName;
  int FontSize = 0;
  TFontStyles FontStyle = 0;
} Answers;

class TAnsweringDialogs : public TDialogService {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
  TModalResult Confirm(const std::string&, const std::string&) override { return Answers.Confirm; }
  int MessageBox(const std::string&, const std::string&, unsigned) override { return mrOk; }
};

void InstallDialogs() {
  SetDialogService(std::make_unique<TAnsweringDialogs>());
  // As the designer's own dialogs apply what was chosen.
  EditorDialogs().ChooseColor = [](TColor) { return Answers.Color; };
  EditorDialogs().ChooseFont = [](TFont& font) {
    if (!Answers.FontChosen) return false;
    font.SetName(Answers.FontName);
    if (Answers.FontSize > 0) font.SetSize(Answers.FontSize);
    font.SetStyle(Answers.FontStyle);
    return true;
  };
  EditorDialogs().ChoosePictureFile = [] { return std::optional<std::string>(); };
}

// ---- the session: the window's document, history and clipboard ----

std::string Written(TForm* form) {
  try {
    return WriteComponent(form);
  } catch (const std::exception& e) {
    Finding("the designed form cannot be saved", e.what());
  }
}

// Every row with its groups' and sets' members after it.
void Flatten(std::vector<TInspectorRow>& rows, std::vector<TInspectorRow*>& out) {
  for (TInspectorRow& row : rows) {
    out.push_back(&row);
    Flatten(row.Children, out);
  }
}

class TSession {
 public:
  explicit TSession(std::unique_ptr<TDesignDocument> document) : FDocument(std::move(document)) {
    FFormName = Form()->Name();
    FHistory.Reset(Written(Form()));
    KeepText(FHistory.Current(), {});
    // A starting form is only edited once it was seen to read back so.
    FReadBack.insert(FHistory.Current());
  }

  TDesignForm* Form() const { return FDocument->Form(); }

  void Apply(TInput& in);
  // Undoes every change, then redoes as many, holding each state the form
  // steps through to the round trip, the first to opened and the last to
  // the form's state before.
  void CheckHistory(const std::string& opened);
  // Holds a recorded state to reading back as itself: read into a form and
  // written again it gives the same bytes. what names the state in a finding.
  void CheckReadsBack(const std::string& state, const char* what);

 private:
  enum class TEdit : std::uint8_t {
    Place,
    PlaceSized,
    Move,
    Resize,
    Nudge,
    SetProperty,
    SetFromList,
    Rename,
    FormFont,
    Cut,
    Copy,
    Paste,
    Delete,
    Undo,
    Redo,
    AlignCommand,
    AddMenuItem,
    ClipboardText,
    Count
  };

  // The form and what it owns, the form first: what the input picks from.
  std::vector<TComponent*> All() const {
    std::vector<TComponent*> all{Form()};
    for (TComponent* c : Form()->Components()) all.push_back(c);
    return all;
  }
  TComponent* Pick(TInput& in) const {
    const std::vector<TComponent*> all = All();
    return all[in.Choice(all.size())];
  }
  // A selection on the surface, as TDesignSurface::SetSelection keeps it:
  // only what is on the form, the form alone or not at all, the outermost.
  std::vector<TComponent*> PickSelection(TInput& in) const;
  std::vector<TControl*> SelectedControls(const std::vector<TComponent*>& selection) const {
    std::vector<TControl*> controls;
    for (TComponent* c : selection)
      if (auto* control = dynamic_cast<TControl*>(c)) controls.push_back(control);
    return controls;
  }
  TPoint PointOnForm(TInput& in) const {
    const int x = in.Word(), y = in.Word();
    return {x % std::max(1, Form()->ClientWidth()), y % std::max(1, Form()->ClientHeight())};
  }

  // TDesignerWindow::AfterChange: the class follows a renamed form, and the
  // form's stored text, kept up to date from what changed, is the next undo step.
  void AfterChange(std::vector<TComponent*> changed) {
    if (Form()->Name() != FFormName) {
      Form()->FormRenamed(FFormName);
      FFormName = Form()->Name();
      changed.push_back(Form());
    }
    FHistory.Record(KeepText(Written(Form()), changed));
  }
  // The text kept after a change to changed (none: the form read again),
  // held to the form written whole.
  const std::string& KeepText(const std::string& whole, const std::vector<TComponent*>& changed) {
    try {
      const std::string& kept = changed.empty() && FText.Root() != Form() ? FText.Reset(Form()) : FText.Update(changed);
      if (kept != whole)
        Finding("the text kept after a change is not the form written whole",
                "--- kept:\n" + kept + "--- whole:\n" + whole);
      return kept;
    } catch (const std::exception& e) {
      Finding("the text kept after a change cannot be written", e.what());
    }
  }
  // TInspectorView::ApplyText and RunDialog: a refused edit is shown and
  // must have changed nothing; then controls size themselves to their content.
  template <typename Edit>
  void InspectorEdit(TComponent* edited, const Edit& edit) {
    // Every change so far is recorded: the current state is the form as it is.
    const std::string& before = FHistory.Current();
    try {
      edit();
    } catch (const std::exception& e) {
      const std::string after = Written(Form());
      if (after != before)
        Finding("a refused edit changed the form",
                std::string("refused: ") + e.what() + "\n--- before:\n" + before + "--- after:\n" + after);
      Log += "  (refused: " + std::string(e.what()) + ")\n";
    }
    SizeEditedToContent(edited);
    AfterChange({edited});
  }
  void Place(TInput& in, bool sized);
  void Move(TInput& in);
  void Resize(TInput& in);
  void Nudge(TInput& in);
  void SetProperty(TInput& in, bool fromList);
  void Rename(TInput& in);
  void FormFont(TInput& in);
  void Copy(const std::vector<TComponent*>& selection);
  void Paste(TInput& in);
  void DeleteComponents(std::vector<TComponent*> victims);
  // TDesignerWindow::StepHistory: the form is read again from a state.
  void StepHistory(bool back);
  // The form read from a recorded state in place of the one shown, as undo
  // and redo do; it must write back as that state.
  void Reread(const std::string& state);

  std::unique_ptr<TDesignDocument> FDocument;
  TFormTextCache FText;
  TUndoHistory FHistory;
  std::string FFormName;
  std::string FClipboard;
  // States already held to reading back as themselves: reading one again
  // would only take the time of building and dropping a form.
  std::unordered_set<std::string> FReadBack;
};

std::vector<TComponent*> TSession::PickSelection(TInput& in) const {
  std::vector<TComponent*> picked;
  for (std::size_t n = 1 + in.Choice(3); n > 0; --n) picked.push_back(Pick(in));
  TForm* form = Form();
  std::vector<TComponent*> selection;
  for (TComponent* c : picked) {
    bool onForm = c == form;
    if (auto* control = dynamic_cast<TControl*>(c)) {
      const TControl* p = control->Parent();
      while (p && p != form) p = p->Parent();
      onForm = onForm || p == form;
    } else {
      onForm = onForm || (c->Owner() == form && !NonVisualIconRect(*c).IsEmpty());
    }
    if (onForm) selection.push_back(c);
  }
  if (selection.size() > 1) std::erase(selection, static_cast<TComponent*>(form));
  selection = Outermost(selection);
  if (selection.empty()) selection = {form};
  return selection;
}

void TSession::Apply(TInput& in) {
  const auto edit = static_cast<TEdit>(in.Choice(std::size_t(TEdit::Count)));
  switch (edit) {
    case TEdit::Place:
      return Place(in, false);
    case TEdit::PlaceSized:
      return Place(in, true);
    case TEdit::Move:
      return Move(in);
    case TEdit::Resize:
      return Resize(in);
    case TEdit::Nudge:
      return Nudge(in);
    case TEdit::SetProperty:
      return SetProperty(in, false);
    case TEdit::SetFromList:
      return SetProperty(in, true);
    case TEdit::Rename:
      return Rename(in);
    case TEdit::FormFont:
      return FormFont(in);
    case TEdit::Cut: {
      const std::vector<TComponent*> selection = PickSelection(in);
      Log += "cut\n";
      Copy(selection);
      if (!FClipboard.empty()) DeleteComponents(selection);
      return;
    }
    case TEdit::Copy:
      Log += "copy\n";
      return Copy(PickSelection(in));
    case TEdit::Paste:
      return Paste(in);
    case TEdit::Delete: {
      // Edit > Delete takes a menu item the inspector shows, else the selection.
      TComponent* shown = Pick(in);
      if (dynamic_cast<TMenuItem*>(shown)) {
        Log += "delete " + shown->Name() + "\n";
        return DeleteComponents({shown});
      }
      Log += "delete\n";
      return DeleteComponents(PickSelection(in));
    }
    case TEdit::Undo:
      return StepHistory(true);
    case TEdit::Redo:
      return StepHistory(false);
    case TEdit::AlignCommand: {
      const auto command = static_cast<TAlignCommand>(in.Choice(8));
      const std::vector<TControl*> controls = SelectedControls(PickSelection(in));
      if (controls.size() < 2) return;
      Log += "align " + std::to_string(int(command)) + "\n";
      AlignControls(*Form(), controls, command);
      return AfterChange({controls.begin(), controls.end()});
    }
    case TEdit::AddMenuItem: {
      TComponent* shown = Pick(in);
      TMenuItem* added = ::AddMenuItem(*Form(), *shown);
      if (!added) return;
      Log += "add menu item to " + shown->Name() + "\n";
      return AfterChange({added});
    }
    case TEdit::ClipboardText:
      // Text copied from elsewhere: another form, a text editor.
      FClipboard = std::string(in.Text());
      Log += "clipboard text\n";
      return;
    case TEdit::Count:
      return;
  }
}

void TSession::Place(TInput& in, bool sized) {
  const std::vector<const TClassInfo*> classes = PaletteClasses();
  const TClassInfo* cls = classes[in.Choice(classes.size())];
  const TPoint at = PointOnForm(in);
  const int grid = Grid(in);
  TPoint to = at;
  if (sized) {
    const int dx = Distance(in), dy = Distance(in);
    to = {at.X + dx, at.Y + dy};
  }
  // As TDesignSurface::PressAt, DragTo and Release place it.
  const TRect area = DraggedArea(at, to, grid);
  Log += "place " + cls->Name + " at " + std::to_string(area.Left) + "," + std::to_string(area.Top) + " size " +
         std::to_string(area.Width()) + "x" + std::to_string(area.Height()) + "\n";
  std::string note;
  TComponent* placed = PlaceComponentIn(*Form(), *cls, area, &note);
  AfterChange({placed});
}

void TSession::Move(TInput& in) {
  const std::vector<TComponent*> selection = PickSelection(in);
  const int dx = Distance(in), dy = Distance(in), grid = Grid(in);
  std::vector<TControl*> controls = SelectedControls(selection);
  std::erase(controls, static_cast<TControl*>(Form()));  // a press on the form draws a band instead
  // A press that stays within the start distance only selects.
  if (controls.empty() || std::abs(dx) + std::abs(dy) < 10) return;
  Log += "move " + controls.front()->Name() + " by " + std::to_string(dx) + "," + std::to_string(dy) + "\n";
  std::vector<TRect> from;
  for (TControl* c : controls) from.push_back(c->BoundsRect());
  const TRect lead = DraggedBounds(from.front(), -1, dx, dy, grid);
  const int ddx = lead.Left - from.front().Left, ddy = lead.Top - from.front().Top;
  for (std::size_t i = 0; i < controls.size(); ++i)
    controls[i]->SetBounds(from[i].Left + ddx, from[i].Top + ddy, from[i].Width(), from[i].Height());
  KeepSizesGivenByHand(controls, from);
  AfterChange({controls.begin(), controls.end()});
}

void TSession::Resize(TInput& in) {
  auto* control = dynamic_cast<TControl*>(PickSelection(in).front());
  const int handle = int(in.Choice(8)), dx = Distance(in), dy = Distance(in), grid = Grid(in);
  // The form resizes by its right and bottom handles only.
  if (!control || (control == Form() && handle != 4 && handle != 6 && handle != 7)) return;
  if (std::abs(dx) + std::abs(dy) < 10) return;
  Log += "resize " + control->Name() + " by handle " + std::to_string(handle) + " " + std::to_string(dx) + "," +
         std::to_string(dy) + "\n";
  const TRect from = control->BoundsRect();
  const TRect r = DraggedBounds(from, handle, dx, dy, grid);
  control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  KeepSizesGivenByHand({control}, {from});
  AfterChange({control});
}

void TSession::Nudge(TInput& in) {
  const std::vector<TControl*> controls = SelectedControls(PickSelection(in));
  const std::uint8_t keys = in.Byte();
  const auto arrow = static_cast<TArrow>(keys & 3);
  const bool shift = keys & 4, ctrl = keys & 8;
  const int grid = Grid(in);
  if (controls.empty()) return;
  Log += "arrow " + std::to_string(int(arrow)) + (shift ? " shift" : "") + (ctrl ? " ctrl" : "") + " on " +
         controls.front()->Name() + "\n";
  std::vector<TRect> from;
  for (TControl* c : controls) {
    from.push_back(c->BoundsRect());
    const TRect r = NudgedBounds(from.back(), arrow, shift, ctrl, grid);
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  KeepSizesGivenByHand(controls, from);
  AfterChange({controls.begin(), controls.end()});
}

void TSession::SetProperty(TInput& in, bool fromList) {
  TComponent* component = Pick(in);
  std::vector<TInspectorRow> rows = BuildInspectorRows(component, Form());
  std::vector<TInspectorRow*> all;
  Flatten(rows, all);
  const std::uint8_t pick = in.Byte();
  TInspectorRow* row = all[pick % all.size()];
  if (pick & 0x80) {
    const std::string_view path = FocusRows[(pick & 0x7F) % std::size(FocusRows)];
    for (TInspectorRow* r : all)
      if (r->Path == path) row = r;
  }
  TPropertyEditor& editor = *row->Editor;
  const std::uint8_t how = in.Byte();
  Answers.Confirm = how & 1 ? mrNo : mrYes;
  const TPropertyAttributes attributes = editor.GetAttributes();
  if ((attributes & paDialog) && (how & 2)) {
    // The "..." button: the colour or font dialog answers from the input.
    Answers.Color = how & 4 ? std::nullopt : std::optional<TColor>(Colors[in.Choice(std::size(Colors))]);
    Answers.FontChosen = !(how & 4);
    Answers.FontName = FontNames[in.Choice(std::size(FontNames))];
    Answers.FontSize = FontSizes[in.Choice(std::size(FontSizes))];
    Answers.FontStyle = TFontStyles(in.Byte() & 15);
    Log += "dialog " + component->Name() + "." + row->Path + "\n";
    return InspectorEdit(component, [&] { editor.Edit(); });
  }
  std::string text;
  const std::vector<std::string> listed =
      fromList && (attributes & paValueList) ? editor.GetValues() : std::vector<std::string>();
  if (!listed.empty())
    text = listed[in.Choice(listed.size())];
  else
    text = ValueTexts()[in.Choice(ValueTexts().size())];
  Log += "set " + component->Name() + "." + row->Path + " = '" + text.substr(0, 40) + "'\n";
  InspectorEdit(component, [&] { editor.SetValue(text); });
}

void TSession::Rename(TInput& in) {
  TComponent* component = Pick(in);
  std::string name;
  if (in.Flag())
    name = Pick(in)->Name();  // a name already taken, or its own
  else
    name = Names[in.Choice(std::size(Names))];
  std::vector<TInspectorRow> rows = BuildInspectorRows(component, Form());
  for (TInspectorRow& row : rows)
    if (row.Path == "Name") {
      Log += "rename " + component->Name() + " to '" + name + "'\n";
      return InspectorEdit(component, [&] { row.Editor->SetValue(name); });
    }
}

void TSession::FormFont(TInput& in) {
  Answers.FontChosen = true;
  Answers.FontName = FontNames[in.Choice(std::size(FontNames))];
  Answers.FontSize = FontSizes[in.Choice(std::size(FontSizes))];
  Answers.FontStyle = TFontStyles(in.Byte() & 15);
  std::vector<TInspectorRow> rows = BuildInspectorRows(Form(), Form());
  for (TInspectorRow& row : rows)
    if (row.Path == "Font") {
      Log += "form font '" + Answers.FontName + "' " + std::to_string(Answers.FontSize) + "\n";
      return InspectorEdit(Form(), [&] { row.Editor->Edit(); });
    }
}

void TSession::Copy(const std::vector<TComponent*>& selection) {
  // TDesignerWindow::CopySelection: nothing copied keeps the clipboard.
  std::string text;
  try {
    text = CopiedText(*Form(), selection);
  } catch (const std::exception& e) {
    Log += "  (cannot copy: " + std::string(e.what()) + ")\n";
    return;
  }
  if (!text.empty()) FClipboard = text;
}

void TSession::Paste(TInput& in) {
  const std::vector<TControl*> controls = SelectedControls(PickSelection(in));
  Answers.Confirm = in.Flag() ? mrNo : mrYes;
  if (FClipboard.empty()) return;
  TForm* form = Form();
  // Onto a lone selected panel, beside the selected controls, else onto the form.
  TWinControl* parent = form;
  if (controls.size() == 1)
    parent = ContainerFor(controls.front());
  else if (!controls.empty() && controls.front()->Parent())
    parent = ContainerFor(controls.front()->Parent());
  Log += "paste onto " + (parent ? parent->Name() : form->Name()) + "\n";
  const std::string& before = FHistory.Current();
  std::vector<TComponent*> pasted;
  try {
    pasted = PasteText(*form, parent ? *parent : *form, FClipboard);
  } catch (const std::exception& e) {
    const std::string after = Written(form);
    if (after != before)
      Finding("a refused paste changed the form",
              std::string("refused: ") + e.what() + "\n--- before:\n" + before + "--- after:\n" + after);
    Log += "  (nothing pasted: " + std::string(e.what()) + ")\n";
    return;
  }
  if (!pasted.empty()) AfterChange(pasted);
}

void TSession::DeleteComponents(std::vector<TComponent*> victims) {
  std::erase(victims, static_cast<TComponent*>(Form()));
  if (victims.empty()) return;
  DeleteDesigned(victims);
  AfterChange({});
}

void TSession::StepHistory(bool back) {
  if (!(back ? FHistory.CanUndo() : FHistory.CanRedo())) return;
  Log += back ? "undo\n" : "redo\n";
  Reread(back ? FHistory.Undo() : FHistory.Redo());
}

void TSession::Reread(const std::string& state) {
  try {
    FDocument = TDesignDocument::Recovered(*FDocument, state, FDocument->DisplayName());
  } catch (const std::exception& e) {
    Finding("a recorded state cannot be read again", e.what() + std::string("\n--- state:\n") + state);
  }
  FFormName = Form()->Name();
  const std::string shown = Written(Form());
  if (shown != state)
    Finding("a recorded state reads back as another form", "--- state:\n" + state + "--- read back:\n" + shown);
  KeepText(shown, {});
  FReadBack.insert(state);
}

void TSession::CheckReadsBack(const std::string& state, const char* what) {
  if (FReadBack.contains(state)) return;
  std::string again;
  try {
    const auto reopened = std::make_unique<TDesignForm>(nullptr, state, "saved.txt");
    again = WriteComponent(reopened.get());
  } catch (const std::exception& e) {
    Finding((std::string(what) + " is refused when opened").c_str(), e.what() + std::string("\n--- state:\n") + state);
  }
  if (again != state)
    Finding((std::string(what) + " saves differently once opened").c_str(),
            "--- state:\n" + state + "--- then:\n" + again);
  FReadBack.insert(state);
}

void TSession::CheckHistory(const std::string& opened) {
  // The window's undo reads each state into a new form (see Reread); here
  // each state is read once, however often the steps pass it.
  const std::string last = Written(Form());
  Log += "--- undo all, redo as many\n";
  int undone = 0;
  for (; FHistory.CanUndo(); ++undone) CheckReadsBack(FHistory.Undo(), "a recorded state");
  if (FHistory.Current() != opened)
    Finding("undoing every change does not give back the form opened",
            "--- opened:\n" + opened + "--- undone:\n" + FHistory.Current());
  // The edits may have ended with undo steps: those stay undone.
  for (; undone > 0; --undone) CheckReadsBack(FHistory.Redo(), "a recorded state");
  if (FHistory.Current() != last)
    Finding("redoing every change does not give back the last form",
            "--- last:\n" + last + "--- redone:\n" + FHistory.Current());
}

// At most this many edits, so the history never drops its oldest state.
constexpr int MaxEdits = 100;
static_assert(MaxEdits + 1 < int(TUndoHistory::MaxStates));

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallPlatform();
  EnsureWindowSystem();
  InstallDialogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInput in(data, size);
  Log.clear();
  std::unique_ptr<TDesignDocument> document;
  TStart start{};
  try {
    document = OpenStart(in, start);
  } catch (const std::exception&) {
    return 0;  // text the reader refuses: the form reader's fuzzer covers it
  }
  const std::string opened = Written(document->Form());
  // A starting form that does not survive the round trip before any edit
  // is the form reader's finding, not an edit's. The built-in starts are
  // the same every time: each is tried once.
  static std::optional<bool> builtInRoundTrips[std::size_t(TStart::Count)];
  std::optional<bool>& known = builtInRoundTrips[std::size_t(start)];
  if (start == TStart::FromInput || !known) {
    bool roundTrips = false;
    try {
      roundTrips = WriteComponent(TDesignDocument::Recovered(*document, opened, "opened.txt")->Form()) == opened;
    } catch (const std::exception&) {
    }
    if (start != TStart::FromInput) known = roundTrips;
    if (!roundTrips) return 0;
  } else if (!*known) {
    return 0;
  }
  TSession session(std::move(document));
  for (int n = 0; n < MaxEdits && !in.AtEnd(); ++n) {
    try {
      session.Apply(in);
    } catch (const std::exception& e) {
      // The window catches what the inspector, the clipboard and undo raise;
      // anything else would end the designer.
      Finding("an edit raised an exception the window does not catch", e.what());
    }
  }

  // 1. What is saved now reads back, and saving that gives the same bytes.
  session.CheckReadsBack(Written(session.Form()), "the saved form");
  // 2. Undoing everything gives the bytes opened, redoing everything the last ones.
  session.CheckHistory(opened);
  // The edits an input makes, to see what a seed does.
  if (std::getenv("KELHEAD_FUZZ_LOG")) std::fputs(Log.c_str(), stderr);
  return 0;
}

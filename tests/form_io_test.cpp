// Stored forms read into components and written back.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/Menus.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/controls/StdProps.h>
#include <kelhead/graphics/AlphaKey.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// A control with a picture, so bitmap data can be read and written.
class TGlyphBox : public TGraphicControl {
 public:
  explicit TGlyphBox(TComponent* owner) : TGraphicControl(owner) {}
  // Returns the bitmap the box owns. Callers read and fill it in place, as Assign does below,
  // rather than replacing it.
  TBitmap* Glyph() const { return FGlyph.get(); }

  // Builds the class description once and registers it, so the reader can create a TGlyphBox from
  // its class name; tests call this before reading any text that names the class. Its published
  // properties are the standard placement ones plus Glyph, an object property, which is how a
  // stored "Glyph.Data" line reaches the bitmap.
  static const TClassInfo& StaticClassInfo() {
    // A function-local static is initialised by the lambda, so RegisterClass runs on the first
    // call only, however many tests call StaticClassInfo.
    static const TClassInfo info = [] {
      TClassInfo c{.Name = "TGlyphBox", .Parent = &TGraphicControl::StaticClassInfo()};
      c.Props = StdProp::Placement();
      c.Props.push_back(Publish::Object("Glyph", "TBitmap", &TGlyphBox::Glyph));
      // The factory the reader calls for "object X: TGlyphBox", passing the owner the new box
      // joins.
      c.Create = [](TComponent* owner) -> TComponent* { return new TGlyphBox(owner); };
      RegisterClass(c);
      return c;
    }();
    return info;
  }
  // Reports the static description, so reading and writing see Glyph and not only the base class's
  // properties.
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  // Created together with the box, so a bitmap is there to receive a Glyph value as soon as the
  // box exists.
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
};

// FocusControl and PopupMenu name components stored after them.
const std::string kSampleForm =
    "object Form1: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Caption = 'Sample'\n"
    "  ClientHeight = 150\n"
    "  ClientWidth = 355\n"
    "  Scaled = False\n"
    "  object Panel1: TPanel\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 355\n"
    "    Height = 150\n"
    "    Align = alClient\n"
    "    PopupMenu = PopupMenu1\n"
    "    object Label1: TLabel\n"
    "      Left = 8\n"
    "      Top = 8\n"
    "      Width = 60\n"
    "      Height = 13\n"
    "      Caption = '&Name'\n"
    "      FocusControl = Edit1\n"
    "      Font.Color = clNavy\n"
    "      Font.Style = [fsBold]\n"
    "      ParentFont = False\n"
    "    end\n"
    "    object Edit1: TEdit\n"
    "      Left = 8\n"
    "      Top = 24\n"
    "      Width = 121\n"
    "      Height = 21\n"
    "      TabOrder = 0\n"
    "    end\n"
    "  end\n"
    "  object PopupMenu1: TPopupMenu\n"
    "    Left = 16\n"
    "    Top = 100\n"
    "    object First1: TMenuItem\n"
    "      Caption = 'First'\n"
    "    end\n"
    "    object N1: TMenuItem\n"
    "      Caption = '-'\n"
    "    end\n"
    "    object More1: TMenuItem\n"
    "      Caption = 'More'\n"
    "      object Deep1: TMenuItem\n"
    "        Caption = 'Deep'\n"
    "        Checked = True\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

// Looks a component up by name among those root owns and casts it to T. A missing name, or a
// component of another class, records a non-fatal failure naming it and returns null, so callers
// still ASSERT before using the result.
template <class T>
T* Find(TComponent* root, const char* name) {
  auto* c = dynamic_cast<T*>(root->FindComponent(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// kSampleForm has two references that point forward: FocusControl to Edit1 and PopupMenu to
// PopupMenu1. Both must be settled once the whole text has been read.
TEST(FormReadTest, BuildsTheTreeAndResolvesLaterReferences) {
  TComponent owner(nullptr);
  // The root's class comes from the text's first line, and owner becomes the new form's owner.
  TComponent* root = ReadNewComponent(&owner, kSampleForm, "sample.txt");
  auto* form = dynamic_cast<TForm*>(root);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), &owner);
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->Caption(), "Sample");
  EXPECT_EQ(form->ClientWidth(), 355);
  EXPECT_EQ(form->ClientHeight(), 150);
  // The form owns all eight components, however deeply they nest in the text: Panel1, Label1,
  // Edit1, PopupMenu1 and the four menu items.
  ASSERT_EQ(form->Components().size(), 8u);

  auto* panel = Find<TPanel>(form, "Panel1");
  auto* label = Find<TLabel>(form, "Label1");
  auto* edit = Find<TEdit>(form, "Edit1");
  auto* menu = Find<TPopupMenu>(form, "PopupMenu1");
  ASSERT_TRUE(panel && label && edit && menu);
  EXPECT_EQ(panel->Parent(), form);
  EXPECT_EQ(panel->Align(), alClient);
  EXPECT_EQ(label->Parent(), panel);
  EXPECT_EQ(edit->Parent(), panel);
  // Children keep the order in which the text lists them.
  EXPECT_EQ(panel->Controls(), (std::vector<TControl*>{label, edit}));
  EXPECT_EQ(label->FocusControl(), edit);
  EXPECT_EQ(panel->PopupMenu(), menu);
  // A non-visual component keeps its stored Left as a design position.
  EXPECT_EQ(menu->DesignLeft(), 16);

  EXPECT_FALSE(label->ParentFont());
  EXPECT_EQ(label->Font()->Color(), clNavy);
  EXPECT_EQ(label->Font()->Style(), FontStyleBit(fsBold));
  // Edit1 stores no font, so it keeps ParentFont and takes the form's font.
  EXPECT_TRUE(edit->ParentFont());
  EXPECT_TRUE(edit->Font()->SameAs(*form->Font()));

  auto* first = Find<TMenuItem>(form, "First1");
  auto* separator = Find<TMenuItem>(form, "N1");
  auto* more = Find<TMenuItem>(form, "More1");
  auto* deep = Find<TMenuItem>(form, "Deep1");
  // The menu's top-level items hang under its Items root in text order. Deep1 goes under More1,
  // not under the menu.
  EXPECT_EQ(menu->Items()->Items(), (std::vector<TMenuItem*>{first, separator, more}));
  // A caption of '-' alone makes the item a separator.
  EXPECT_TRUE(separator->IsSeparator());
  EXPECT_EQ(more->Items(), (std::vector<TMenuItem*>{deep}));
  EXPECT_TRUE(deep->Checked());
  EXPECT_FALSE(first->Checked());

  // Once reading ends, the loading state is cleared on the root and on every owned component.
  EXPECT_FALSE(form->IsLoading());
  for (TComponent* c : form->Components()) EXPECT_FALSE(c->IsLoading()) << c->Name();
}

// A form class with one published handler and one published component field.
int gItemClicks = 0;
// A form class whose description publishes a handler named ItemClick and a field setter for a
// component named I. It checks that a read binds OnClick names to the root's methods and fills
// published fields.
class TClickForm : public TForm {
 public:
  using TForm::TForm;
  TMenuItem* Item = nullptr;
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      // Starts from a copy of TForm's description so the form's properties carry over, then
      // renames it and points Parent at TForm.
      TClassInfo c = TForm::StaticClassInfo();
      c.Name = "TClickForm";
      c.Parent = &TForm::StaticClassInfo();
      // The handler counts calls in gItemClicks, which the test reads after Click().
      c.Methods = {{"ItemClick", [](TPersistent*, TObject*) { ++gItemClicks; }}};
      // Receives the component read under the name I. dynamic_cast leaves Item null if that
      // component is not a TMenuItem.
      c.Fields = {{"I", [](TPersistent* self, TComponent* value) {
                     static_cast<TClickForm*>(self)->Item = dynamic_cast<TMenuItem*>(value);
                   }}};
      c.Create = [](TComponent* owner) -> TComponent* { return new TClickForm(owner); };
      RegisterClass(c);
      return c;
    }();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

TEST(FormReadTest, EventsBindToTheRootsPublishedMethods) {
  // The class must be registered before the text naming TClickForm is read.
  TClickForm::StaticClassInfo();  // registers it
  const char* text =
      "object F: TClickForm\n"
      "  object M: TPopupMenu\n"
      "    object I: TMenuItem\n"
      "      OnClick = ItemClick\n"
      "    end\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  TComponent* form = ReadNewComponent(&owner, text, "events.txt");
  auto* item = Find<TMenuItem>(form, "I");
  ASSERT_NE(item, nullptr);
  // Shows that the field setter ran for the component named I.
  EXPECT_EQ(static_cast<TClickForm*>(form)->Item, item);
  // The binding keeps the method name, which is what the writer puts back, as the last check
  // shows.
  EXPECT_EQ(item->OnClick().MethodName, "ItemClick");
  // gItemClicks starts at zero and no other test here calls Click, so one call makes it exactly 1.
  item->Click();
  EXPECT_EQ(gItemClicks, 1);
  EXPECT_NE(WriteComponent(form).find("OnClick = ItemClick"), std::string::npos);
}

TEST(FormReadTest, FailedReadLeavesNoDanglingField) {
  TClickForm form(nullptr);
  const char* text =
      "object F: TClickForm\n"
      "  object M: TPopupMenu\n"
      "    object I: TMenuItem\n"
      "      OnClick = NoSuchHandler\n"
      "    end\n"
      "  end\n"
      "end\n";
  // ReadComponent reads into the existing form instead of creating a new one.
  EXPECT_THROW(ReadComponent(&form, text, "events.txt"), EFormError);
  EXPECT_TRUE(form.Components().empty());
  EXPECT_EQ(form.Item, nullptr);
}

// One malformed text, the 1-based line and column its error must report, and a fragment its
// message must contain.
struct TBadForm {
  const char* What;
  std::string Text;
  int Line;
  int Column;
  const char* Fragment;
};

// Builds depth nested objects, a TForm root with TPanels inside, each opened on its own line at
// column 1. Object i therefore opens on line i + 1, so for depth MaxFormNestingDepth + 1 the first
// object past the limit sits at that line, column 1.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += (i == 0 ? "object F: TForm\n" : "object P" + std::to_string(i) + ": TPanel\n");
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text;
}

// Columns point at the offending token. In "  Font.Style = [fsBold, fsWavy]" the name starts at
// column 3, '[' is at 16, fsBold runs from 17 to 22, and fsWavy starts at 25, the column expected.
// Checks on a value point at the value, as with "    Width = -5" at column 13. Faults of the
// property itself, such as an unknown name or a value given for a group, point at its name, column
// 3.
std::vector<TBadForm> BadForms() {
  const std::string head = "object F: TForm\n";
  return {
      {"unknown class", head + "  object X: TNoSuchThing\n  end\nend\n", 2, 3, "unknown class TNoSuchThing"},
      {"unknown root class", "object F: TNoSuchForm\nend\n", 1, 1, "unknown class TNoSuchForm"},
      {"unknown property", head + "  Colour = clRed\nend\n", 2, 3, "unknown property \"Colour\" of TForm"},
      {"unknown group member", head + "  Font.Weight = 3\nend\n", 2, 3, "unknown property \"Weight\" of TFont"},
      {"unknown enum member", head + "  object P: TPanel\n    Align = alMiddle\n  end\nend\n", 3, 13,
       "unknown value alMiddle"},
      {"unknown set member, at the member", head + "  Font.Style = [fsBold, fsWavy]\nend\n", 2, 25,
       "unknown member fsWavy"},
      {"number for a string", head + "  Caption = 12\nend\n", 2, 13, "expects a string, not a number"},
      {"string for a number", head + "  object L: TLabel\n    Width = '10'\n  end\nend\n", 3, 13,
       "expects a number, not a string"},
      {"not a boolean", head + "  object L: TLabel\n    AutoSize = Maybe\n  end\nend\n", 3, 16, "True or False"},
      {"negative width", head + "  object L: TLabel\n    Width = -5\n  end\nend\n", 3, 13, "out of range"},
      {"negative height", head + "  object L: TLabel\n    Height = -1\n  end\nend\n", 3, 14, "out of range"},
      {"left beyond any screen", head + "  object L: TLabel\n    Left = 16777216\n  end\nend\n", 3, 12, "out of range"},
      {"size limit beyond any screen", head + "  object P: TPanel\n    Constraints.MinWidth = 20000000\n  end\nend\n",
       3, 28, "out of range"},
      {"width beyond any screen", head + "  object L: TLabel\n    Width = 2147483000\n  end\nend\n", 3, 13,
       "out of range"},
      {"character set above 255", head + "  Font.Charset = 256\nend\n", 2, 18,
       "character set 256 out of range (0..255)"},
      {"negative character set", head + "  Font.Charset = -1\nend\n", 2, 18, "character set -1 out of range (0..255)"},
      {"duplicate name", head + "  object L1: TLabel\n  end\n  object L1: TLabel\n  end\nend\n", 4, 3,
       "duplicate name L1"},
      {"child named as root", head + "  object F: TLabel\n  end\nend\n", 2, 3, "duplicate name F"},
      {"unknown reference", head + "  object L: TLabel\n    FocusControl = Nobody\n  end\nend\n", 3, 20,
       "unknown component Nobody"},
      {"reference of wrong class",
       head + "  object L: TLabel\n    FocusControl = M\n  end\n  object M: TPopupMenu\n  end\nend\n", 3, 20,
       "TWinControl"},
      {"bad bitmap data", head + "  object G: TGlyphBox\n    Glyph.Data = {0102}\n  end\nend\n", 3, 18,
       "broken bitmap"},
      {"value for a group", head + "  Font = 3\nend\n", 2, 3, "group of values"},
      {"member of a plain value", head + "  Caption.Size = 3\nend\n", 2, 3, "\"Caption\" of TForm has no members"},
      {"unknown method",
       head + "  object M: TPopupMenu\n    object I: TMenuItem\n      OnClick = Missing\n    end\n  end\nend\n", 4, 17,
       "unknown method Missing"},
      {"menu item outside a menu", head + "  object I: TMenuItem\n  end\nend\n", 2, 3, "inside a menu"},
      {"control inside a label", head + "  object L: TLabel\n    object E: TEdit\n    end\n  end\nend\n", 3, 5,
       "windowed control"},
      {"nesting too deep", Nested(MaxFormNestingDepth + 1), MaxFormNestingDepth + 1, 1, "nested too deeply"},
  };
}

// Each case must throw EFormError with the right file, position and message, and owner must end
// with no components, so a failed read leaves no partly built form behind.
TEST(FormReadTest, MalformedFormsReportPlaceAndBuildNothing) {
  // Needed for the "bad bitmap data" case, which creates a TGlyphBox.
  TGlyphBox::StaticClassInfo();  // registers it
  for (const TBadForm& bad : BadForms()) {
    SCOPED_TRACE(bad.What);
    TComponent owner(nullptr);
    try {
      ReadNewComponent(&owner, bad.Text, "bad.txt");
      ADD_FAILURE() << "no error";
    } catch (const EFormError& e) {
      EXPECT_EQ(e.File(), "bad.txt");
      EXPECT_EQ(e.Pos().Line, bad.Line) << e.what();
      EXPECT_EQ(e.Pos().Column, bad.Column) << e.what();
      EXPECT_NE(e.Message().find(bad.Fragment), std::string::npos) << e.what();
      // what() must start with "file:line:column: ", for example "bad.txt:3:13: " for the negative
      // width.
      const std::string prefix = "bad.txt:" + std::to_string(bad.Line) + ":" + std::to_string(bad.Column) + ": ";
      EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    }
    EXPECT_TRUE(owner.Components().empty());
  }
}

// A read into an existing form that fails partway, after L has been read with a reference to E,
// must undo everything and leave the form ready for another read.
TEST(FormReadTest, FailedReadIntoAFormLeavesItEmpty) {
  TForm form(nullptr);
  const std::string text =
      "object F: TForm\n"
      "  object P: TPanel\n"
      "    object L: TLabel\n"
      "      FocusControl = E\n"
      "    end\n"
      "    object E: TEdit\n"
      "      Width = -5\n"
      "    end\n"
      "  end\n"
      "end\n";
  // The text fails only at E's Width = -5, so P and L come before the error.
  EXPECT_THROW(ReadComponent(&form, text, "f.txt"), EFormError);
  EXPECT_TRUE(form.Components().empty());
  EXPECT_TRUE(form.Controls().empty());
  EXPECT_FALSE(form.IsLoading());

  // The same form reads a good text afterwards.
  ReadComponent(&form, "object F: TForm\n  object L: TLabel\n  end\nend\n", "g.txt");
  // L is the only component afterwards, so nothing from the failed read lingers.
  EXPECT_EQ(form.Components().size(), 1u);
}

// ---- writing ----

std::string RoundTrip(const std::string& text) {
  // Reads text into a fresh tree and returns that tree written back, so equal output means writing
  // and reading agree.
  TComponent owner(nullptr);
  return WriteComponent(ReadNewComponent(&owner, text, "round.txt"));
}

TEST(FormWriteTest, WriteOfReadIsStable) {
  // Registers TGlyphBox before reading back the written text, which names it.
  TGlyphBox::StaticClassInfo();
  TBitmap picture;
  // A 3 by 2 picture with two coloured pixels, to check that pixel data survives a write and a
  // read.
  picture.SetSize(3, 2);
  picture.SetPixel(0, 1, clRed);
  picture.SetPixel(2, 0, clNavy);
  // A picture with an alpha channel, cut to its left cell: written anew as 32 bits.
  TBitmap alphaPicture;
  // Four ARGB pixels. Cutting the width to 2 keeps the first two, 0x80FF0000 and 0x00ABCDEF, which
  // the final pixel check expects after reading back.
  alphaPicture.LoadFromData(EncodeWithAlpha(TArgbImage{4, 1, {0x80FF0000, 0x00ABCDEF, 0xFF00A000, 0xFFFFFFFF}}));
  alphaPicture.SetWidth(2);

  // Extra values of every kind: binary data, a colour without a name, a long string.
  TComponent owner(nullptr);
  auto* form = dynamic_cast<TForm*>(ReadNewComponent(&owner, kSampleForm, "sample.txt"));
  ASSERT_NE(form, nullptr);
  // Added in code rather than read. It is owned by the form and parented to it, so the writer
  // includes it.
  auto* glyph = new TGlyphBox(form);
  glyph->SetName("Glyph1");
  glyph->SetParent(form);
  glyph->Glyph()->Assign(&picture);
  auto* alphaGlyph = new TGlyphBox(form);
  alphaGlyph->SetName("Glyph2");
  alphaGlyph->SetParent(form);
  alphaGlyph->Glyph()->Assign(&alphaPicture);
  // 0x123456 has no colour name, so it has to be written as a number.
  form->SetColor(0x123456);
  // 300 characters force the hint into pieces, and its quotes must be doubled when it is written.
  Find<TLabel>(form, "Label1")->SetHint(std::string(300, 'h') + "'quoted'");

  const std::string once = WriteComponent(form);
  const std::string twice = RoundTrip(once);
  // Writing what was read from written text gives the same text, and one more round changes
  // nothing.
  EXPECT_EQ(twice, once);
  EXPECT_EQ(RoundTrip(twice), twice);
  for (const char* expected : {"FocusControl = Edit1", "PopupMenu = PopupMenu1", "Checked = True", "Align = alClient",
                               "Font.Style = [fsBold]", "Glyph.Data = {", "Scaled = False"})
    EXPECT_NE(once.find(expected), std::string::npos) << expected << "\n" << once;

  // The picture itself survives.
  TComponent again(nullptr);
  // Reads the first written text again to compare values, not just text.
  TComponent* copy = ReadNewComponent(&again, once, "once.txt");
  auto* readGlyph = Find<TGlyphBox>(copy, "Glyph1");
  ASSERT_NE(readGlyph, nullptr);
  EXPECT_EQ(readGlyph->Glyph()->Pixels(), picture.Pixels());
  auto* readAlphaGlyph = Find<TGlyphBox>(copy, "Glyph2");
  ASSERT_NE(readAlphaGlyph, nullptr);
  EXPECT_TRUE(readAlphaGlyph->Glyph()->HasAlpha());
  // The alpha channel is kept, and only the two pixels left after the cut come back.
  EXPECT_EQ(readAlphaGlyph->Glyph()->Pixels(), (std::vector<std::uint32_t>{0x80FF0000, 0x00ABCDEF}));
  EXPECT_EQ(dynamic_cast<TForm*>(copy)->Color(), 0x123456);
}

// Saving lays long strings out in pieces, so a form that reads within the
// size limit can grow past it when written. The reader refuses such a form
// (it could never be saved), and whatever it reads saves within the limit
// and reads back as saved. One text, built once: labels of 1 MiB hints.
TEST(FormWriteTest, WhatReadsWithinTheSizeLimitSavesWithinIt) {
  // Each hint is as long as a single string may be, so each label adds roughly that much text.
  const std::string hint(MaxFormStringBytes, 'h');
  std::string text = "object F: TForm\n  Scaled = False\n";
  std::vector<std::size_t> labelEnds;
  // Adds labels while one more, plus 100 bytes, still fits below MaxFormTextBytes. labelEnds
  // records the text length after each label, so the text can later be cut back to any number of
  // labels.
  while (text.size() + hint.size() + 100 < MaxFormTextBytes) {
    text += "  object L" + std::to_string(labelEnds.size()) + ": TLabel\n    Hint = '" + hint + "'\n  end\n";
    labelEnds.push_back(text.size());
  }
  text += "end\n";
  // The text read is itself within the size limit; only its saved form would pass it.
  ASSERT_LE(text.size(), MaxFormTextBytes);

  TComponent owner(nullptr);
  try {
    ReadNewComponent(&owner, text, "large.txt");
    ADD_FAILURE() << "a form of " << labelEnds.size() << " labels read, though its saved text passes the limit";
  } catch (const EFormError& e) {
    // The error concerns the whole form rather than any one line, so it is placed at the start of
    // the text, 1:1.
    EXPECT_EQ(e.Pos().Line, 1);
    EXPECT_EQ(e.Pos().Column, 1);
    EXPECT_NE(e.Message().find("could not be saved again: text too large (limit 64 MiB)"), std::string::npos)
        << e.what();
  }
  // The refused read leaves owner without components, so the same owner can take the smaller form
  // next.
  EXPECT_TRUE(owner.Components().empty());

  // The pieces add about a sixth: 54 labels fit.
  ASSERT_GT(labelEnds.size(), 54u);
  // labelEnds[53] is the end of the 54th label. Cutting there and closing the root gives a form of
  // exactly 54 labels.
  text.resize(labelEnds[53]);
  text += "end\n";
  std::unique_ptr<TComponent> fits(ReadNewComponent(&owner, text, "fits.txt"));
  const std::string saved = WriteComponent(fits.get());
  // The saved text lands within two hints of the limit without passing it.
  EXPECT_GT(saved.size(), MaxFormTextBytes - hint.size() * 2);
  EXPECT_LE(saved.size(), MaxFormTextBytes);
  // The saved text parses again, with all 54 labels.
  EXPECT_EQ(ParseFormText(saved, "saved.txt").Children.size(), 54u);
}

// A form stored for a much smaller text height grows as it loads, but never
// past what a stored form may say, so what is saved reads back the same.
TEST(FormWriteTest, FormsScaledPastTheLimitsStayWithinThem) {
  // A text, with the client width and the label's Left and Width expected after scaling.
  struct TScaledCase {
    const char* What;
    std::string Text;
    int ClientWidth, Left, Width;
  };
  // The forms are stored for text heights 6 and 1 and both are read to 13, so values grow by 13/6
  // and by 13. In the first, 20000 would become about 43333 and is held at TForm::MaxClientSize,
  // while Left 6 becomes 13. In the second, ClientWidth 10 becomes 130, and 16000000 times 13 is
  // held at MaxCoordinate.
  const TScaledCase cases[] = {
      {"client width past its limit",
       "object F: TForm\n  ClientWidth = 20000\n  ClientHeight = 10\n  TextHeight = 6\n"
       "  object L: TLabel\n    Left = 6\n    Width = 6\n  end\nend\n",
       TForm::MaxClientSize, 13, 13},
      {"a control past the coordinates",
       "object F: TForm\n  ClientWidth = 10\n  ClientHeight = 10\n  TextHeight = 1\n"
       "  object L: TLabel\n    Left = 16000000\n    Width = 16000000\n    AutoSize = False\n  end\nend\n",
       130, MaxCoordinate, MaxCoordinate},
  };
  for (const TScaledCase& c : cases) {
    SCOPED_TRACE(c.What);
    TComponent owner(nullptr);
    auto* form = dynamic_cast<TForm*>(ReadNewComponent(&owner, c.Text, "scaled.txt"));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->TextHeight(), 13);  // scaled to the installed font's
    EXPECT_EQ(form->ClientWidth(), c.ClientWidth);
    auto* label = Find<TLabel>(form, "L");
    EXPECT_EQ(label->Left(), c.Left);
    // An auto-sized label sets its own width, so the stored Width is checked only when AutoSize is
    // off.
    if (!label->AutoSize()) {
      EXPECT_EQ(label->Width(), c.Width);
    }
    const std::string once = WriteComponent(form);
    // The clamped values are what gets written, so the text stays the same through another read
    // and write.
    EXPECT_EQ(RoundTrip(once), once);
  }
}

TEST(FormWriteTest, DefaultsAreOmittedAndValuesWithoutDefaultAlwaysWritten) {
  TForm form(nullptr);
  form.SetName("Form1");
  // A label with only a name and a parent, with everything else at its defaults.
  auto* label = new TLabel(&form);
  label->SetName("Label1");
  label->SetParent(&form);

  const TFormObject tree = ParseFormText(WriteComponent(&form), "written.txt");
  ASSERT_EQ(tree.Children.size(), 1u);
  const TFormObject& written = tree.Children[0];
  EXPECT_EQ(written.Name, "Label1");
  EXPECT_EQ(written.ClassName, "TLabel");
  std::vector<std::string> names;
  for (const TFormProperty& p : written.Properties) names.push_back(p.Name);
  // Only placement is written for the untouched label; its other values stay at their defaults.
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Top", "Width", "Height"}));
  EXPECT_EQ(written.Properties[0].Value.Int, 0);
  // 65 by 17 is the size a new TLabel starts with.
  EXPECT_EQ(written.Properties[2].Value.Int, 65);
  EXPECT_EQ(written.Properties[3].Value.Int, 17);

  // The form's values without a default appear even when zero, false or empty.
  auto find = [&](const char* name) -> const TFormValue* {
    for (const TFormProperty& p : tree.Properties)
      if (p.Name == name) return &p.Value;
    return nullptr;
  };
  // These form values have no default, so each is written even when it is zero, false or empty.
  for (const char* name : {"Left", "Top", "ClientHeight", "ClientWidth", "Color", "Font.Charset", "Font.Color",
                           "Font.Height", "Font.Name", "Font.Style", "OldCreateOrder", "PixelsPerInch", "TextHeight"})
    EXPECT_NE(find(name), nullptr) << name;
  ASSERT_NE(find("OldCreateOrder"), nullptr);
  // A false boolean is written as the identifier False.
  EXPECT_EQ(find("OldCreateOrder")->Text, "False");
  ASSERT_NE(find("Font.Style"), nullptr);
  // An empty set is written as [] rather than left out.
  EXPECT_TRUE(find("Font.Style")->Members.empty());
  // These are at their defaults and so are left out.
  for (const char* name : {"BorderStyle", "Scaled", "Caption", "Tag", "Position"})
    EXPECT_EQ(find(name), nullptr) << name;

  // Changed values are written; a font of its own is written in full.
  label->SetCaption("Hi");
  label->SetAutoSize(false);
  label->Font()->SetColor(clRed);
  const TFormObject changed = ParseFormText(WriteComponent(&form), "changed.txt").Children.at(0);
  names.clear();
  for (const TFormProperty& p : changed.Properties) names.push_back(p.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Top", "Width", "Height", "AutoSize", "Caption", "Font.Charset",
                                             "Font.Color", "Font.Height", "Font.Name", "Font.Style", "ParentFont"}));
}

}  // namespace

// Stored sizes that hold: a plain label with AutoSize sizes itself to its text
// when a layout has been read, so the text widths must be the whole-pixel
// widths the layout was made with at 96 pixels per inch, or reading and
// writing a layout changes it.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/Forms.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/graphics/Canvas.h>
#include <kelhead/headlabel/KelHeadLabel.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include "Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

using namespace kelhead;

namespace {

bool HaveTahoma() {
  return std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf") &&
         std::filesystem::exists("/usr/share/wine/fonts/tahomabd.ttf");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LabelForm(const std::string& caption, bool bold) {
  return "object F: TForm\n"
         "  Font.Height = -11\n"
         "  Font.Name = 'Tahoma'\n"
         "  object L: TLabel\n"
         "    Left = 16\n"
         "    Top = 56\n"
         "    Width = 1\n"
         "    Height = 1\n"
         "    Caption = '" +
         caption + "'\n" +
         (bold ? "    Font.Height = -11\n"
                 "    Font.Name = 'Tahoma'\n"
                 "    Font.Style = [fsBold]\n"
                 "    ParentFont = False\n"
               : "") +
         "  end\n"
         "end\n";
}

// Widths from the faces' own bitmaps for 11 pixels (the advances their makers
// gave each glyph at that size), read from the font files independently of
// the toolkit. The fractional design widths of these texts come to 30.8,
// 23.6, 95.8, 35.8, 111.0 and 130.6 pixels.
struct TWidthCase {
  const char* Name;
  const char* Caption;
  bool Bold;
  int Width;
};

const TWidthCase kWidths[] = {
    {"demo Label1", "Proxy:", false, 32},
    {"demo Label2", "Port:", false, 24},
    {"regular, long", "WebServer-Settings", false, 97},
    {"bold, short", "Proxy:", true, 38},
    {"bold, long", "WebServer-Settings", true, 115},
    // The demo stores 132: this face's bold "!" advances 5 pixels at this size.
    {"demo Label3", "Doubleclick the header!", true, 133},
};

TEST(StoredSizesTest, PlainLabelsTakeWholePixelTextWidths) {
  if (!HaveTahoma()) GTEST_SKIP() << "Tahoma (fonts-wine) is not installed";
  for (const TWidthCase& c : kWidths) {
    SCOPED_TRACE(c.Name);
    TComponent owner(nullptr);
    auto* form = dynamic_cast<TForm*>(ReadNewComponent(&owner, LabelForm(c.Caption, c.Bold), "label.txt"));
    ASSERT_NE(form, nullptr);
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("L"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Width(), c.Width);
    EXPECT_EQ(label->Height(), 13);

    // Whole-pixel advances add up: the text is as wide as its characters.
    TCanvas measure;
    measure.SetFont(*label->Font());
    int sum = 0;
    for (const char* p = c.Caption; *p; ++p) sum += measure.TextWidth(std::string(1, *p));
    EXPECT_EQ(sum, c.Width);
  }
}

std::string HeadLabelForm(int fontHeight, bool autoBounds, int width, int height) {
  return "object F: TForm\n"
         "  Font.Height = -11\n"
         "  Font.Name = 'Tahoma'\n"
         "  object H: TKelHeadLabel\n"
         "    Width = " +
         std::to_string(width) +
         "\n"
         "    Height = " +
         std::to_string(height) + "\n" + (autoBounds ? "" : "    AutoBounds = False\n") +
         "    Caption = 'Big header'\n"
         "    Font.Height = " +
         std::to_string(fontHeight) +
         "\n"
         "    Font.Name = 'Tahoma'\n"
         "    ParentFont = False\n"
         "  end\n"
         "end\n";
}

// A self-sizing header label is sized to its content once all its stored
// values are in. The caption, stored before the font, sizes it in the
// parent's font, and a new font alone never resizes; so without that last
// step a label with a large font came back at the small font's height, cut.
TEST(StoredSizesTest, SelfSizingHeadLabelKeepsItsSizeThroughLoadAndSave) {
  for (const int fontHeight : {-11, -17, -24, -40}) {
    SCOPED_TRACE(fontHeight);
    TComponent owner(nullptr);
    std::unique_ptr<TComponent> form(ReadNewComponent(&owner, HeadLabelForm(fontHeight, true, 7, 5), "head.txt"));
    auto* label = dynamic_cast<TKelHeadLabel*>(form->FindComponent("H"));
    ASSERT_NE(label, nullptr);
    TCanvas measure;
    measure.SetFont(*label->Font());
    EXPECT_EQ(label->Height(), measure.TextHeight("Big header"));
    EXPECT_EQ(label->Width(), measure.TextWidth("Big header") + 5 + 5 + 8 + measure.TextWidth("... "));

    const std::string saved = WriteComponent(form.get());
    std::unique_ptr<TComponent> again(ReadNewComponent(&owner, saved, "saved.txt"));
    EXPECT_EQ(WriteComponent(again.get()), saved);
  }
  // Switched off, loading keeps the stored size whatever the font.
  TComponent owner(nullptr);
  std::unique_ptr<TComponent> form(ReadNewComponent(&owner, HeadLabelForm(-24, false, 70, 9), "head.txt"));
  auto* label = dynamic_cast<TKelHeadLabel*>(form->FindComponent("H"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Width(), 70);
  EXPECT_EQ(label->Height(), 9);
}

std::string WriteRead(const std::string& text) {
  TComponent owner(nullptr);
  std::unique_ptr<TComponent> root(ReadNewComponent(&owner, text, "saved.txt"));
  return WriteComponent(root.get());
}

template <typename T>
T* Named(TComponent* root, const char* name) {
  return dynamic_cast<T*>(root->FindComponent(name));
}

// A header label that keeps the height it is given, aligned to one side.
std::string ZeroHighBeside(const std::string& name, int top, int height, const std::string& align) {
  return "  object " + name + ": TKelHeadLabel\n    Top = " + std::to_string(top) +
         "\n    Width = 200\n    Height = " + std::to_string(height) + "\n    Align = " + align +
         "\n    AutoBounds = False\n  end\n";
}

// Forms that change as they load (scaled to the installed text height,
// aligned, sized to their text) must settle at once: what the first save
// writes, a second load and save write again, and the reader takes it.
TEST(StoredSizesTest, LoadAndSaveIsAFixedPoint) {
  struct TCase {
    const char* What;
    std::string Text;
    std::function<void(TComponent* loaded)> Check;
  };
  const std::string labelInInner =
      "    object L: TLabel\n      Left = 8\n      Top = 8\n      Width = 40\n      Height = 13\n"
      "      AutoSize = False\n      Caption = 'x'\n    end\n";
  const TCase cases[] = {
      {"a form nested in a form stored for another text height, both scaled once",
       "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  TextHeight = 26\n"
       "  object Inner: TForm\n    Left = 10\n    Top = 10\n    ClientWidth = 100\n    ClientHeight = 80\n"
       "    TextHeight = 26\n" +
           labelInInner + "  end\nend\n",
       [](TComponent* f) {
         EXPECT_EQ(Named<TLabel>(f, "L")->Left(), 4);
         auto* inner = Named<TForm>(f, "Inner");
         TCanvas measure;
         measure.SetFont(*inner->Font());
         EXPECT_EQ(inner->TextHeight(), measure.TextHeight("0"));
       }},
      {"a nested form's own text height when its host keeps its layout",
       "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  TextHeight = 13\n"
       "  object Inner: TForm\n    ClientWidth = 100\n    ClientHeight = 80\n    TextHeight = 26\n" +
           labelInInner + "  end\nend\n",
       [](TComponent* f) { EXPECT_EQ(Named<TLabel>(f, "L")->Left(), 8); }},
      {"a form nested in a form that is not being read, as a paste puts it, scaled by its own text height",
       "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  TextHeight = 13\nend\n",
       [&labelInInner](TComponent* f) {
         const std::string pasted =
             "object Inner: TForm\n  ClientWidth = 100\n  ClientHeight = 80\n  TextHeight = 26\n" + labelInInner +
             "end\n";
         ReadComponentsInto(f, dynamic_cast<TForm*>(f), ParseFormObjects(pasted, "pasted.txt"), "pasted.txt");
         EXPECT_EQ(Named<TLabel>(f, "L")->Left(), 4);
       }},
      {"a form whose stored text height comes before its font, scaled from that text height",
       "object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  TextHeight = 52\n  Font.Height = -12\n" +
           labelInInner + "end\n",
       [](TComponent* f) {
         TCanvas measure;
         measure.SetFont(*dynamic_cast<TForm*>(f)->Font());
         EXPECT_EQ(Named<TLabel>(f, "L")->Left(), MulDiv(8, measure.TextHeight("0"), 52));
       }},
      {"a nested form scaled past the largest client size",
       "object F: TForm\n  ClientWidth = 10\n  ClientHeight = 10\n  TextHeight = 1\n"
       "  object Inner: TForm\n    ClientWidth = 3333\n    ClientHeight = 20\n    TextHeight = 1\n  end\nend\n",
       [](TComponent* f) { EXPECT_EQ(Named<TForm>(f, "Inner")->ClientWidth(), TForm::MaxClientSize); }},
      {"a font whose text is taller than any text height stored before",
       "object F: TForm\n  ClientWidth = 30\n  ClientHeight = 20\n  Font.Height = -4096\n  TextHeight = 13\nend\n",
       [](TComponent* f) { EXPECT_GT(dynamic_cast<TForm*>(f)->TextHeight(), 4096); }},
      {"a font of the smallest height a stored form holds, drawn at the largest size",
       "object F: TForm\n  ClientWidth = 30\n  ClientHeight = 20\n  Font.Height = -2147483648\n  TextHeight = "
       "13\nend\n",
       [](TComponent* f) {
         TFont capped;
         capped.SetHeight(-4096);
         TCanvas measure;
         measure.SetFont(capped);
         EXPECT_EQ(dynamic_cast<TForm*>(f)->TextHeight(), measure.TextHeight("0"));
       }},
      {"zero-high labels aligned to the top and the bottom where another is aligned too",
       "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  Scaled = False\n" +
           ZeroHighBeside("T", 50, 20, "alTop") + ZeroHighBeside("TZ", 0, 0, "alTop") +
           ZeroHighBeside("B", 50, 20, "alBottom") + ZeroHighBeside("BZ", 100, 0, "alBottom") + "end\n",
       [](TComponent* f) {
         EXPECT_EQ(Named<TControl>(f, "T")->Top(), 0);
         EXPECT_EQ(Named<TControl>(f, "TZ")->Top(), 0);
         EXPECT_EQ(Named<TControl>(f, "B")->Top(), 80);
         EXPECT_EQ(Named<TControl>(f, "BZ")->Top(), 100);
       }},
      {"zero-wide panels aligned to the left and the right where another is aligned too",
       "object F: TForm\n  ClientWidth = 200\n  ClientHeight = 100\n  Scaled = False\n"
       "  object L: TPanel\n    Left = 50\n    Width = 20\n    Align = alLeft\n  end\n"
       "  object LZ: TPanel\n    Width = 0\n    Align = alLeft\n  end\n"
       "  object R: TPanel\n    Left = 50\n    Width = 20\n    Align = alRight\n  end\n"
       "  object RZ: TPanel\n    Left = 200\n    Width = 0\n    Align = alRight\n  end\nend\n",
       [](TComponent* f) {
         EXPECT_EQ(Named<TControl>(f, "LZ")->Left(), 0);
         EXPECT_EQ(Named<TControl>(f, "L")->Left(), 0);
         EXPECT_EQ(Named<TControl>(f, "RZ")->Left(), 200);
         EXPECT_EQ(Named<TControl>(f, "R")->Left(), 180);
       }},
      {"a self-sizing label anchored to both sides in an aligned panel",
       "object F: TForm\n  ClientWidth = 400\n  ClientHeight = 200\n  Scaled = False\n"
       "  object P: TPanel\n    Width = 185\n    Height = 41\n    Align = alTop\n"
       "    object L: TLabel\n      Left = 8\n      Top = 8\n      Width = 250\n      Height = 13\n"
       "      Anchors = [akLeft, akTop, akRight]\n      Caption = 'Name'\n    end\n  end\nend\n",
       [](TComponent* f) {
         auto* label = Named<TLabel>(f, "L");
         TCanvas measure;
         measure.SetFont(*label->Font());
         EXPECT_EQ(label->Width(), measure.TextWidth("Name"));
         EXPECT_EQ(label->Left(), 8);
       }},
      {"a windowed control read as the root", "object M: TEdit\n  Width = 80\n  Height = 21\nend\n",
       [](TComponent* m) { EXPECT_EQ(WriteComponent(m).find("TabOrder"), std::string::npos); }},
      {"an edit box holding more than the native box's default limit",
       "object F: TForm\n  Scaled = False\n  object E: TEdit\n    Text = '" + std::string(40000, 'a') +
           "'\n    TabOrder = 0\n  end\nend\n",
       [](TComponent* f) { EXPECT_EQ(Named<TEdit>(f, "E")->Text().size(), 40000u); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TComponent owner(nullptr);
    std::unique_ptr<TComponent> loaded(ReadNewComponent(&owner, c.Text, "case.txt"));
    c.Check(loaded.get());
    const std::string once = WriteComponent(loaded.get());
    std::string twice;
    ASSERT_NO_THROW(twice = WriteRead(once)) << once;
    EXPECT_EQ(twice, once);
  }
}

// A form whose font changes after it was read keeps its layout when it is
// opened again: its text height follows the font it now has.
TEST(StoredSizesTest, ChangedFormFontDoesNotRescaleTheNextOpen) {
  const std::string text =
      "object F: TForm\n  ClientWidth = 400\n  ClientHeight = 300\n  Font.Height = -11\n  TextHeight = 13\n"
      "  object E: TEdit\n    Left = 16\n    Top = 40\n    Width = 152\n    Height = 21\n    TabOrder = 0\n  "
      "end\nend\n";
  for (const int fontHeight : {-16, -8, -40}) {
    SCOPED_TRACE(fontHeight);
    TComponent owner(nullptr);
    std::unique_ptr<TComponent> root(ReadNewComponent(&owner, text, "form.txt"));
    auto* form = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(form, nullptr);
    form->Font()->SetHeight(fontHeight);
    TCanvas measure;
    measure.SetFont(*form->Font());
    EXPECT_EQ(form->TextHeight(), measure.TextHeight("0"));
    const std::string saved = WriteComponent(form);
    std::unique_ptr<TComponent> reopened(ReadNewComponent(&owner, saved, "saved.txt"));
    auto* edit = Named<TEdit>(reopened.get(), "E");
    EXPECT_EQ(edit->BoundsRect(), (TRect{16, 40, 16 + 152, 40 + 21}));
    EXPECT_EQ(dynamic_cast<TForm*>(reopened.get())->ClientWidth(), 400);
    EXPECT_EQ(WriteComponent(reopened.get()), saved);
  }
}

// A header label whose sub-caption is cleared after "..." was switched on
// loses the "...": stored values go through the same setters, so the label
// reads back as it was saved.
TEST(StoredSizesTest, HeadLabelWithClearedSubCaptionReadsBackAsSaved) {
  TComponent owner(nullptr);
  std::unique_ptr<TComponent> form(ReadNewComponent(&owner, HeadLabelForm(-11, true, 7, 5), "head.txt"));
  auto* label = dynamic_cast<TKelHeadLabel*>(form->FindComponent("H"));
  ASSERT_NE(label, nullptr);
  label->SubCaption()->SetCaption("sub");
  label->SubCaption()->SetEllipsis(true);
  label->SubCaption()->SetCaption("");
  const std::string saved = WriteComponent(form.get());
  EXPECT_EQ(WriteRead(saved), saved);
}

// Reading the demo's layout and writing it back gives the stored bytes, but
// for one value that follows the installed face: Label3 sizes itself to its
// bold text, which is 133 pixels wide in this face (see the table above) and
// was 132 in the face the layout was made with. That value must be the
// label's own text width, and nothing else may change.
TEST(StoredSizesTest, DemoLayoutReadsAndWritesBackUnchangedButForTheFacesOwnWidth) {
  if (!HaveTahoma()) GTEST_SKIP() << "Tahoma (fonts-wine) is not installed";
  // The demo's main form reads its built-in copy of this file.
  std::string expected = ReadFile(std::string(KELHEAD_SOURCE_DIR) + "/demo/MainForm.txt");
  const std::string label3 = "    object Label3: TLabel\n      Left = 16\n      Top = 104\n      Width = 132\n";
  const std::size_t at = expected.find(label3);
  ASSERT_NE(at, std::string::npos);
  TMainForm form(nullptr);
  TCanvas measure;
  measure.SetFont(*form.Label3->Font());
  const int width = measure.TextWidth("Doubleclick the header!");
  expected.replace(
      at, label3.size(),
      "    object Label3: TLabel\n      Left = 16\n      Top = 104\n      Width = " + std::to_string(width) + "\n");
  EXPECT_EQ(WriteComponent(&form), expected);
}

}  // namespace

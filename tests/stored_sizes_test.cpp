// Stored sizes that hold: a plain label with AutoSize sizes itself to its text
// when a layout has been read, so the text widths must be the whole-pixel
// widths the layout was made with at 96 pixels per inch, or reading and
// writing a layout changes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "KelHeadLabel.h"
#include "Main.h"
#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "graphics/Canvas.h"
#include "stored/FormReader.h"
#include "stored/FormWriter.h"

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
         "    Caption = '" + caption + "'\n" +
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
         "    Width = " + std::to_string(width) + "\n"
         "    Height = " + std::to_string(height) + "\n" +
         (autoBounds ? "" : "    AutoBounds = False\n") +
         "    Caption = 'Big header'\n"
         "    Font.Height = " + std::to_string(fontHeight) + "\n"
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
  expected.replace(at, label3.size(),
                   "    object Label3: TLabel\n      Left = 16\n      Top = 104\n      Width = " + std::to_string(width) + "\n");
  EXPECT_EQ(WriteComponent(&form), expected);
}

}  // namespace

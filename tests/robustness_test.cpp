// Bad input stays cheap and harmless: a stored form cut short anywhere is
// refused with a position, an error found only once components are built
// frees them all, building and freeing the demo's form over and over leaves
// memory flat, and an oversized picture file is refused before reading.

#include <kelhead/controls/ExtCtrls.h>
#include <kelhead/controls/StdCtrls.h>
#include <kelhead/controls/StdProps.h>
#include <kelhead/graphics/Bitmap.h>
#include <kelhead/graphics/BmpCodec.h>
#include <kelhead/stored/FormReader.h>
#include <kelhead/stored/FormWriter.h>

#include "Main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

// AddressSanitizer holds freed memory in quarantine, so resident memory says
// nothing there; its leak checker watches the same cycles instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ResidentMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ResidentMemoryIsMeaningful = false;
#else
constexpr bool ResidentMemoryIsMeaningful = true;
#endif
#else
constexpr bool ResidentMemoryIsMeaningful = true;
#endif

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The demo's layout for a plain form, with its two event bindings or without.
std::string DemoLayoutAsTForm() {
  return std::regex_replace(ReadText(KELHEAD_SOURCE_DIR "/demo/MainForm.txt"), std::regex("TMainForm"), "TForm");
}

std::string DemoLayoutAsPlainForm() {
  // A plain form has no handlers to bind the two events to.
  return std::regex_replace(DemoLayoutAsTForm(), std::regex("\n *On[A-Za-z]+ = [A-Za-z0-9]+"), "");
}

// A control that counts how many of it were made and how many are alive, so a
// test can tell that a read built components before it failed and freed them.
class TCountedBox : public TGraphicControl {
 public:
  explicit TCountedBox(TComponent* owner) : TGraphicControl(owner) {
    ++Made;
    ++Alive;
  }
  ~TCountedBox() override { --Alive; }

  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      TClassInfo c{.Name = "TCountedBox", .Parent = &TGraphicControl::StaticClassInfo()};
      c.Props = StdProp::Placement();
      c.Create = [](TComponent* owner) -> TComponent* { return new TCountedBox(owner); };
      RegisterClass(c);
      return c;
    }();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  static inline int Made = 0;
  static inline int Alive = 0;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST(RobustnessTest, LayoutCutAtEveryOffsetIsRefusedWithAPosition) {
  const std::string text = DemoLayoutAsPlainForm();
  ASSERT_GT(text.size(), 1000u);
  const std::size_t before = Application()->Components().size();
  // The last byte is the final newline: without it the form is still complete.
  for (std::size_t cut = 0; cut + 1 < text.size(); ++cut) {
    try {
      delete ReadNewComponent(Application(), std::string_view(text).substr(0, cut), "demo.txt");
      FAIL() << "a layout cut at byte " << cut << " was accepted";
    } catch (const EFormError& e) {
      ASSERT_GT(e.Pos().Line, 0) << "cut at " << cut << ": " << e.what();
    }
    ASSERT_EQ(Application()->Components().size(), before) << "cut at " << cut << " left components behind";
  }
  delete ReadNewComponent(Application(), text, "demo.txt");
}

// Errors that only show once the text has been parsed whole and the
// components are being built: everything made so far is freed again.
TEST(RobustnessTest, ErrorsWhileBuildingTheDemoLayoutFreeWhatWasBuilt) {
  TCountedBox::StaticClassInfo();  // registers it
  // Counted boxes come first, so each error below finds them built.
  const std::string layout = Replaced(DemoLayoutAsPlainForm(), "  object FramePanel: TPanel\n",
                                      "  object Counted1: TCountedBox\n  end\n  object Counted2: TCountedBox\n  end\n"
                                      "  object FramePanel: TPanel\n");
  // The two lines the boxes add push the rest of the layout down.
  struct TCase {
    const char* Name;
    std::string Text;
    int Line, Column;
    const char* Message;
  };
  const std::string lastItem = "      Caption = '...'\n";
  const TCase cases[] = {
      {"bad value in the last component", Replaced(layout, lastItem, lastItem + "      Checked = Maybe\n"), 167, 17,
       "\"Checked\" expects True or False, not Maybe"},
      {"reference to a component that is not there",
       Replaced(layout, "PopupMenu = PopupMenu", "PopupMenu = NoSuchMenu"), 110, 19, "unknown component NoSuchMenu"},
      {"handler the form does not have",
       Replaced(Replaced(DemoLayoutAsTForm(), "  object FramePanel: TPanel\n",
                         "  object Counted1: TCountedBox\n  end\n  object FramePanel: TPanel\n"),
                "\n      OnGlyphDblClick = KelHeadLabel1GlyphDblClick", ""),
       61, 20, "unknown method KelHeadLabel1DblClick of TForm"},
  };
  const std::size_t before = Application()->Components().size();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCountedBox::Made = 0;
    try {
      delete ReadNewComponent(Application(), c.Text, "demo.txt");
      ADD_FAILURE() << "accepted";
    } catch (const EFormError& e) {
      EXPECT_EQ(e.Pos().Line, c.Line) << e.what();
      EXPECT_EQ(e.Pos().Column, c.Column) << e.what();
      EXPECT_NE(e.Message().find(c.Message), std::string::npos) << e.what();
    }
    EXPECT_GT(TCountedBox::Made, 0) << "the error came before anything was built";
    EXPECT_EQ(TCountedBox::Alive, 0);
    EXPECT_EQ(Application()->Components().size(), before);
  }
}

TEST(RobustnessTest, DemoFormBuiltAndFreedManyTimesKeepsMemoryFlat) {
  auto cycle = [] {
    auto* form = new TMainForm(Application());
    ASSERT_NE(form->KelHeadLabel1, nullptr);
    delete form;
  };
  for (int i = 0; i < 1000; ++i) cycle();
  const long warm = ResidentKiB();
  for (int i = 0; i < 9000; ++i) cycle();
  const long after = ResidentKiB();
  ASSERT_GT(warm, 0);
  if (!ResidentMemoryIsMeaningful) return;
  EXPECT_LT(after - warm, 4 * 1024) << "resident memory grew from " << warm << " KiB to " << after << " KiB";
}

}  // namespace

namespace {

// Inputs that once broke the reader or what it builds, each with what must
// happen to it: loaded, written back (and the text written reads back to the
// same text) and freed, or refused with its message. The sanitizer build
// checks the memory side.
struct TFormerFinding {
  const char* File;
  const char* Refusal;  // nullptr: the input must load
};

const TFormerFinding kFormerFindings[] = {
    {"edit-text-makes-widgets-twice.txt", nullptr},
    {"scaled-head-label-font-after-caption.txt", nullptr},
    {"scaled-head-label-resizes-on-reload.txt", nullptr},
    {"scaled-label-resizes-on-reload.txt", nullptr},
};

TEST(RobustnessTest, FormerFindingsLoadOrAreRefusedAsRecorded) {
  const std::filesystem::path dir = KELHEAD_SOURCE_DIR "/tests/forms/regressions";
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) kept.push_back(entry.path().filename().string());
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> listed;
  for (const TFormerFinding& f : kFormerFindings) listed.push_back(f.File);
  std::sort(listed.begin(), listed.end());
  ASSERT_EQ(kept, listed) << "every kept input needs a row saying what must happen to it";

  for (const TFormerFinding& f : kFormerFindings) {
    SCOPED_TRACE(f.File);
    const std::string text = ReadText(dir / f.File);
    const std::size_t before = Application()->Components().size();
    try {
      std::unique_ptr<TComponent> form(ReadNewComponent(Application(), text, f.File));
      if (f.Refusal) {
        ADD_FAILURE() << "loaded; expected the refusal: " << f.Refusal;
        continue;
      }
      const std::string written = WriteComponent(form.get());
      std::unique_ptr<TComponent> again(ReadNewComponent(Application(), written, "written.txt"));
      EXPECT_EQ(WriteComponent(again.get()), written);
    } catch (const EFormError& e) {
      if (!f.Refusal)
        ADD_FAILURE() << "refused: " << e.what();
      else
        EXPECT_NE(std::string(e.what()).find(f.Refusal), std::string::npos) << e.what();
    }
    EXPECT_EQ(Application()->Components().size(), before);
  }
}

// Setting an edit box's text while a stored form is read makes the widgets
// of the whole window: each control must still get exactly one.
TEST(RobustnessTest, EditTextDuringLoadingMakesEachWidgetOnce) {
  const char* text =
      "object F: TForm\n"
      "  object P: TPanel\n"
      "    object E: TEdit\n"
      "      Text = '8080'\n"
      "    end\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TComponent> root(ReadNewComponent(Application(), text, "edit.txt"));
  auto* form = dynamic_cast<TForm*>(root.get());
  ASSERT_NE(form, nullptr);
  auto* panel = dynamic_cast<TWinControl*>(form->FindComponent("P"));
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("E"));
  ASSERT_TRUE(panel && edit);
  EXPECT_EQ(edit->Text(), "8080");
  EXPECT_EQ(form->NativeChildCount(), 1);
  EXPECT_EQ(panel->NativeChildCount(), 1);
}

}  // namespace

TEST(RobustnessTest, PictureFileLargerThanAnyPictureIsRefusedUnread) {
  // Sparse, so the test costs no disk; reading it whole would take 65 MiB.
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "huge.bmp";
  { std::ofstream(path, std::ios::binary) << "BM"; }
  std::filesystem::resize_file(path, std::uintmax_t(MaxBmpFileBytes) + 1);
  TBitmap picture;
  try {
    picture.LoadFromFile(path.string());
    ADD_FAILURE() << "no error";
  } catch (const EBmpError& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(picture.Empty());
  std::filesystem::remove(path);
}

// Bad input stays cheap and harmless: a stored form cut short anywhere is
// refused with a position, building and freeing the demo's form over and over
// leaves memory flat, and an oversized picture file is refused before reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "Bitmap.h"
#include "BmpCodec.h"
#include "FormIO.h"
#include "ExtCtrls.h"
#include "Main.h"
#include "StdCtrls.h"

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

std::string DemoLayoutAsPlainForm() {
  std::ifstream in(KELHEAD_SOURCE_DIR "/demo/MainForm.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A plain form has no handlers to bind the two events to.
  std::string s = std::regex_replace(text.str(), std::regex("TMainForm"), "TForm");
  return std::regex_replace(s, std::regex("\n *On[A-Za-z]+ = [A-Za-z0-9]+"), "");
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

// Inputs that once broke the reader or what it builds; each must load (or be
// refused), write back and be freed cleanly. The sanitizer build checks the
// memory side.
TEST(RobustnessTest, FormerFindingsLoadWriteAndFreeCleanly) {
  const std::filesystem::path dir = KELHEAD_SOURCE_DIR "/tests/forms/regressions";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
      std::unique_ptr<TComponent> form(ReadNewComponent(Application(), text.str(), entry.path().string()));
      EXPECT_FALSE(WriteComponent(form.get()).empty());
    } catch (const EFormError&) {
    }
    ++files;
  }
  EXPECT_GT(files, 0);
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

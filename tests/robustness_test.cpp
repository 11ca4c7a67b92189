// Bad input stays cheap and harmless: a stored form cut short anywhere is
// refused with a position, and building and freeing the demo's form over and
// over leaves memory flat.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "FormIO.h"
#include "Main.h"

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

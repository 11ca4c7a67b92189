// The pictures the README shows are what the current build draws:
// scripts/render-docs.sh renders them afresh into a scratch folder, and each
// picture it writes must match its namesake in docs/ pixel for pixel (decoded,
// so that another PNG encoder's bytes do not count as a change).

#include <gtest/gtest.h>
#include <unistd.h>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kScript = KELHEAD_SOURCE_DIR "/scripts/render-docs.sh";
const fs::path kDocs = KELHEAD_SOURCE_DIR "/docs";
const std::string kRemedy = ": run scripts/render-docs.sh and commit what it writes";

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string SizeText(const QImage& image) {
  return std::to_string(image.width()) + " x " + std::to_string(image.height());
}

// Empty when the two agree; otherwise what differs, for a person to read.
std::string Difference(const QImage& kept, const QImage& fresh) {
  if (kept.size() != fresh.size()) return "is " + SizeText(kept) + ", a fresh render " + SizeText(fresh);
  const QImage a = kept.convertToFormat(QImage::Format_ARGB32);
  const QImage b = fresh.convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  std::string first;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
        first = " (the first at " + std::to_string(x) + ", " + std::to_string(y) + ")";
  return count ? "differs from a fresh render in " + std::to_string(count) + " pixels" + first : std::string();
}

TEST(DocsPictures, MatchAFreshRender) {
  const fs::path scratch = fs::temp_directory_path() / ("kelhead-docs-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  const std::string command =
      "KELHEAD_BINARY_DIR=" + Quote(KELHEAD_BINARY_DIR) + " " + Quote(kScript) + " " + Quote(scratch.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int pictures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++pictures;
    const QImage fresh(QString::fromStdString(entry.path().string()));
    ASSERT_FALSE(fresh.isNull()) << "the script wrote " << name << ", which does not read as a picture";
    const QImage kept(QString::fromStdString((kDocs / name).string()));
    if (kept.isNull()) {
      ADD_FAILURE() << "docs/" << name << " is missing or unreadable" << kRemedy;
      continue;
    }
    const std::string difference = Difference(kept, fresh);
    EXPECT_TRUE(difference.empty()) << "docs/" << name << " " << difference << kRemedy;
  }
  EXPECT_GT(pictures, 0) << "the script wrote nothing into " << scratch;
  fs::remove_all(scratch);
}

}  // namespace

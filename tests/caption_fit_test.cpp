#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "CaptionFit.h"

namespace {

int FixedWidth(std::string_view text) { return 7 * static_cast<int>(text.size()); }

int ProportionalWidth(std::string_view text) {
  int total = 0;
  for (char c : text) total += c == 'i' ? 3 : c == 'W' ? 11 : 7;
  return total;
}

// The rule taken literally: drop the last character until the rest fits.
std::string FitOneAtATime(std::string_view caption, int available, int (*width)(std::string_view)) {
  std::string text(caption);
  if (width(text) > available) {
    while (!text.empty()) {
      text.pop_back();
      if (width(text) <= available) break;
    }
  }
  if (text.size() < caption.size() && !text.empty()) text += "...";
  return text;
}

struct FitCase {
  std::string_view caption;
  int available;
  std::string_view expected;
};

TEST(CaptionFitTest, KnownCases) {
  const FitCase cases[] = {
      {"", 0, ""},
      {"", -5, ""},
      {"Settings", 56, "Settings"},   // exact fit
      {"Settings", 55, "Setting..."},
      {"Settings", 7, "S..."},       // one character fits
      {"Settings", 6, ""},           // not even one: no dots either
      {"Settings", 0, ""},
      {"Settings", -10, ""},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitCaptionText(c.caption, c.available, FixedWidth), c.expected)
        << '"' << c.caption << "\" in " << c.available;
  }
}

TEST(CaptionFitTest, MatchesOneAtATimeRule) {
  const std::string longCaption = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "WiWx"[i % 4] + std::string(i % 3, 'i');
    return text;
  }();
  const std::string_view captions[] = {
      "A",         "iW",   "WebServer-&Settings", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", longCaption,
  };
  int (*const metrics[])(std::string_view) = {FixedWidth, ProportionalWidth};
  for (auto metric : metrics) {
    for (std::string_view caption : captions) {
      const int whole = metric(caption);
      for (int available = -3; available <= whole + 3; ++available) {
        ASSERT_EQ(FitCaptionText(caption, available, metric), FitOneAtATime(caption, available, metric))
            << '"' << caption << "\" in " << available;
      }
    }
  }
}

// Kerning-like metric where adding a character can make the text narrower.
TEST(CaptionFitTest, NonMonotonicWidthStillStopsAtAFittingPrefix) {
  auto width = [](std::string_view text) {
    int total = 0;
    for (std::size_t i = 0; i < text.size(); ++i) total += (i % 5 == 4) ? -4 : 6;
    return total;
  };
  const std::string caption(200, 'x');
  for (int available = 1; available < width(caption); available += 7) {
    const std::string fitted = FitCaptionText(caption, available, width);
    const std::size_t kept = fitted.empty() ? 0 : fitted.size() - 3;
    if (kept > 0) {
      EXPECT_EQ(fitted.substr(kept), "...");
      EXPECT_LE(width(std::string_view(caption).substr(0, kept)), available) << available;
    }
    EXPECT_GT(width(std::string_view(caption).substr(0, kept + 1)), available) << available;
  }
}

TEST(CaptionFitTest, LongCaptionMeasuresFewCharacters) {
  const std::string caption(100000, 'm');
  struct Probe {
    int available;
    std::size_t kept;
  };
  // Cut points near the start, past the first gallop steps, and mid-way.
  const Probe probes[] = {{50, 7}, {7 * 1000, 1000}, {7 * 20000 + 3, 20000}};
  for (const Probe& p : probes) {
    long long measured = 0;
    auto width = [&](std::string_view text) {
      measured += static_cast<long long>(text.size());
      return FixedWidth(text);
    };
    EXPECT_EQ(FitCaptionText(caption, p.available, width), std::string(p.kept, 'm') + "...");
    if (p.kept < 100) {
      EXPECT_LT(measured, 100000 + 10000) << p.available;
    } else {
      // Gallop plus bisection: a few dozen prefixes no longer than twice the cut point.
      EXPECT_LT(measured, 100000 + 40LL * static_cast<long long>(p.kept)) << p.available;
    }
  }
}

TEST(CaptionFitTest, RejectsMissingWidthFunction) {
  EXPECT_THROW(FitCaptionText("text", 10, nullptr), std::invalid_argument);
}

}  // namespace

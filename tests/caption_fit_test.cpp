#include <kelhead/headlabel/CaptionFit_p.h>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace kelhead;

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
      {"Settings", 56, "Settings"},  // exact fit
      {"Settings", 55, "Setting..."},
      {"Settings", 7, "S..."},  // one character fits
      {"Settings", 6, ""},      // not even one: no dots either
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
      "A",
      "iW",
      "WebServer-&Settings",
      "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      longCaption,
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

// Clusters a reader sees as one character, each with the bytes it is made of.
const std::vector<std::string> kClusters = {
    "a",
    "W",
    "\xC3\xBC",                                                                  // u with diaeresis, precomposed
    "e\xCC\x81",                                                                 // e + combining acute
    "\xE6\x97\xA5",                                                              // CJK ideograph
    "\xD9\x85",                                                                  // Arabic meem
    "\xD7\xA9",                                                                  // Hebrew shin
    "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF",                          // Devanagari ksha + vowel sign i
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",                                          // thumbs up, medium skin tone
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",  // family, joined
    "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",                                          // flag: two regional indicators
};

// Width by code point, so that a cluster's width is the sum of its parts and a
// split cluster would measure differently from a whole one.
int CodePointWidth(std::string_view text) {
  int total = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) total += c < 0x80 ? 6 : 9;
  return total;
}

// The rule taken literally, over a caption known to be made of `parts`.
std::string FitClustersOneAtATime(const std::vector<std::string>& parts, int available) {
  std::string whole;
  for (const std::string& p : parts) whole += p;
  std::vector<std::string> kept = parts;
  auto joined = [&] {
    std::string t;
    for (const std::string& p : kept) t += p;
    return t;
  };
  if (CodePointWidth(whole) > available) {
    while (!kept.empty()) {
      kept.pop_back();
      if (CodePointWidth(joined()) <= available) break;
    }
  }
  std::string text = joined();
  if (kept.size() < parts.size() && !text.empty()) text += "...";
  return text;
}

TEST(CaptionFitTest, EachClusterIsKeptOrDroppedWhole) {
  for (const std::string& cluster : kClusters) {
    const std::string caption = "ab" + cluster + cluster;
    const int upToCluster = CodePointWidth("ab");
    const int withOne = CodePointWidth("ab" + cluster);
    // Any width short of the whole first cluster keeps only "ab".
    for (int available = upToCluster; available < withOne; ++available)
      EXPECT_EQ(FitCaptionText(caption, available, CodePointWidth), "ab...") << cluster << " in " << available;
    EXPECT_EQ(FitCaptionText(caption, withOne, CodePointWidth), "ab" + cluster + "...") << cluster;
  }
}

TEST(CaptionFitTest, RandomClusterStringsMatchTheOneAtATimeRule) {
  std::mt19937 random(12);  // fixed seed: a failure can be replayed
  std::uniform_int_distribution<std::size_t> pick(0, kClusters.size() - 1);
  for (int round = 0; round < 300; ++round) {
    // Short and long captions, so that both the gallop and the bisection cut.
    const std::size_t count = round % 10 == 0 ? 400 + round : 1 + round % 40;
    std::vector<std::string> parts;
    std::string caption;
    for (std::size_t i = 0; i < count; ++i) {
      // Flags side by side pair up two indicators at a time, as generated.
      const std::string& part = kClusters[pick(random)];
      parts.push_back(part);
      caption += part;
    }
    const int whole = CodePointWidth(caption);
    std::uniform_int_distribution<int> width(-2, whole + 2);
    for (int trial = 0; trial < 8; ++trial) {
      const int available = width(random);
      ASSERT_EQ(FitCaptionText(caption, available, CodePointWidth), FitClustersOneAtATime(parts, available))
          << "round " << round << ", " << available << " of " << whole;
    }
  }
}

TEST(CaptionFitTest, RejectsMissingWidthFunction) {
  EXPECT_THROW(FitCaptionText("text", 10, nullptr), std::invalid_argument);
}

}  // namespace

// Text stays readable in every colour scheme: each text the demo shows, and
// those of a header label left at its default colours, reach the usual 4.5:1
// contrast against the pixels drawn behind them, in the classic, dark and
// desktop schemes, left to right and mirrored. Measured on pixels: the form
// is rendered with a text and without it, the pixels that differ are its ink,
// and the pixels of the render without it are what lies behind.

#include <kelhead/graphics/ColorScheme.h>
#include <kelhead/graphics/Contrast.h>
#include <kelhead/platform/DesktopColors.h>

#include "Main.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kelhead;

namespace {

TColor At(const TBitmap& b, int x, int y) { return PixelToColor(b.Pixel(x, y)); }

// ---- the measure itself ----

TEST(ContrastTest, RatiosOfKnownPairs) {
  EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clWhite), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(clWhite, clBlack), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(clSilver, clSilver), 1.0);
  // Grey 0x80 is the default gradient's start: black passes on it, white fails.
  EXPECT_NEAR(ContrastRatio(clBlack, clGray), 5.32, 0.01);
  EXPECT_NEAR(ContrastRatio(clWhite, clGray), 3.95, 0.01);
  // Green weighs most, blue least.
  EXPECT_GT(RelativeLuminance(clLime), RelativeLuminance(clRed));
  EXPECT_GT(RelativeLuminance(clRed), RelativeLuminance(clBlue));
}

// Puts a scheme in place for one scope and the classic one back after it.
struct TSchemeScope {
  explicit TSchemeScope(const TSystemColors& colors) { SetSystemColors(colors); }
  ~TSchemeScope() { SetSystemColors(ClassicSystemColors()); }
};

TEST(ContrastTest, ReadableTextColorKeepsWhatTheAuthorSawAndMendsWhatTheSchemeBroke) {
  const TColor light[] = {clSilver, clWhite};
  const TColor dark[] = {clNavy, clBlack};
  struct Case {
    const char* name;
    bool darkScheme;
    TColor text;
    std::vector<TColor> behind;
    TColor expected;
  };
  const Case cases[] = {
      {"plain colours are the author's", true, TColor(0xE6E6E6), {light[0], light[1]}, TColor(0xE6E6E6)},
      {"classic resolves as designed, readable or not", false, clWindowText, {dark[0], dark[1]}, clWindowText},
      {"a moved colour that still reads is kept", true, clWindowText, {dark[0], dark[1]}, clWindowText},
      {"a moved colour that no longer reads turns black", true, clWindowText, {light[0], light[1]}, clBlack},
      {"the dark scheme's window colour as text on light turns black", true, clWindow, {clGray}, clBlack},
      {"and on dark turns white", true, clBtnShadow, {clNavy}, clWhite},
      {"nothing behind: kept", true, clWindowText, {}, clWindowText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSchemeScope scheme(c.darkScheme ? DarkSystemColors() : ClassicSystemColors());
    EXPECT_EQ(ReadableTextColor(c.text, c.behind), c.expected);
  }
}

// ---- schemes ----

// A dark desktop palette of another desktop than the one the dark scheme copies.
QPalette DarkDesktopPalette() {
  QPalette p;
  const QColor window(0x31, 0x36, 0x3B), text(0xEF, 0xF0, 0xF1);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, QColor(0x47, 0x50, 0x57));
  p.setColor(QPalette::Mid, QColor(0x2A, 0x2E, 0x32));
  p.setColor(QPalette::Dark, QColor(0x1B, 0x1E, 0x20));
  p.setColor(QPalette::Shadow, QColor(0x12, 0x14, 0x15));
  p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
  p.setColor(QPalette::HighlightedText, text);
  return p;
}

enum class TScheme { Classic, Dark, DarkDesktop, LightDesktop };
const char* SchemeName(TScheme s) {
  switch (s) {
    case TScheme::Classic:
      return "classic";
    case TScheme::Dark:
      return "dark";
    case TScheme::DarkDesktop:
      return "desktop (dark)";
    case TScheme::LightDesktop:
      return "desktop (light)";
  }
  return "?";
}

// Puts the scheme in place as KELHEAD_COLORS would, and the classic scheme
// with the toolkit's own palette back at the end.
class TUseScheme {
 public:
  explicit TUseScheme(TScheme scheme) : FPalette(QApplication::palette()) {
    switch (scheme) {
      case TScheme::Classic:
        UseColorScheme("classic");
        break;
      case TScheme::Dark:
        UseColorScheme("dark");
        break;
      case TScheme::DarkDesktop:
        QApplication::setPalette(DarkDesktopPalette());
        UseColorScheme("desktop");
        break;
      case TScheme::LightDesktop:
        UseColorScheme("desktop");
        break;
    }
  }
  ~TUseScheme() {
    QApplication::setPalette(FPalette);
    UseColorScheme("classic");
  }

 private:
  QPalette FPalette;
};

// ---- contrast on pixels ----

struct TInk {
  int Pixels = 0;       // pixels the text changed
  TColor Color = 0;     // the text's colour: its ink pixel farthest from what lies behind
  double Worst = 21.0;  // lowest contrast of that colour against the pixels behind the ink
};

// The ink is every pixel that differs between the render with the text and
// the one without; antialiased edges mix the text's colour with the
// background's, so the text's own colour is the ink pixel of the highest
// contrast, and that colour is held against everything behind the ink.
TInk MeasureInk(const TBitmap& with, const TBitmap& without) {
  TInk ink;
  double best = 0;
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x)
      if (At(with, x, y) != At(without, x, y)) {
        ++ink.Pixels;
        const double c = ContrastRatio(At(with, x, y), At(without, x, y));
        if (c > best) best = c, ink.Color = At(with, x, y);
      }
  for (int y = 0; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x)
      if (At(with, x, y) != At(without, x, y))
        ink.Worst = std::min(ink.Worst, ContrastRatio(ink.Color, At(without, x, y)));
  return ink;
}

// One text of a form: its name and how to take it away. A sub-caption is
// taken away by a space, which leaves the caption where the sub-caption holds it.
struct TText {
  std::string Name;
  std::function<void(TForm&)> Remove;
};

using TFormMaker = std::function<std::unique_ptr<TForm>()>;

// Every text of the form reaches 4.5:1 (and each is really drawn).
void ExpectEveryTextReadable(const TFormMaker& make, const std::vector<TText>& texts, TBiDiMode mode) {
  std::unique_ptr<TForm> whole = make();
  whole->SetBiDiMode(mode);
  const TBitmap with = RenderToBitmap(whole.get());
  for (const TText& text : texts) {
    SCOPED_TRACE(text.Name);
    std::unique_ptr<TForm> form = make();
    form->SetBiDiMode(mode);
    text.Remove(*form);
    const TInk ink = MeasureInk(with, RenderToBitmap(form.get()));
    ASSERT_GT(ink.Pixels, 10) << "the text is not drawn";
    EXPECT_GE(ink.Worst, ReadableContrast) << std::hex << "ink 0x" << ink.Color;
  }
}

// A space draws nothing; without "..." after it nothing at all is drawn.
void TakeSubCaptionAway(TKelHeadLabel& head) {
  head.SubCaption()->SetCaption(" ");
  head.SubCaption()->SetEllipsis(false);
}

TKelHeadLabel* Head(TForm& f, const char* name) { return static_cast<TKelHeadLabel*>(f.FindComponent(name)); }
TLabel* Plain(TForm& f, const char* name) { return static_cast<TLabel*>(f.FindComponent(name)); }

std::vector<TText> DemoTexts() {
  std::vector<TText> texts;
  for (const char* head : {"KelHeadLabel1", "KelHeadLabel2", "KelHeadLabel3"}) {
    texts.push_back({std::string(head) + " caption", [head](TForm& f) { Head(f, head)->SetCaption(""); }});
    texts.push_back({std::string(head) + " sub-caption", [head](TForm& f) { TakeSubCaptionAway(*Head(f, head)); }});
  }
  for (const char* label : {"Label1", "Label2", "Label3"})
    texts.push_back({label, [label](TForm& f) { Plain(f, label)->SetCaption(""); }});
  return texts;
}

// A header label dropped on a form and given texts, every colour left as it comes.
std::unique_ptr<TForm> DefaultHeadLabelForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 300, 40);
  auto* head = new TKelHeadLabel(form.get());
  head->SetName("Head");
  head->SetParent(form.get());
  head->SetAutoBounds(false);
  head->SetBounds(0, 0, 300, 24);
  head->SetCaption("Header caption");
  head->SubCaption()->SetCaption("Sub-caption");
  return form;
}

const TScheme kSchemes[] = {TScheme::Classic, TScheme::Dark, TScheme::DarkDesktop, TScheme::LightDesktop};

TEST(ReadableColorsTest, EveryDemoTextReadsInEveryScheme) {
  for (TScheme scheme : kSchemes)
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
      SCOPED_TRACE(std::string(SchemeName(scheme)) + (mode == bdLeftToRight ? ", left to right" : ", mirrored"));
      TUseScheme use(scheme);
      ExpectEveryTextReadable([] { return std::make_unique<TMainForm>(nullptr); }, DemoTexts(), mode);
    }
}

TEST(ReadableColorsTest, DefaultHeadLabelReadsInEveryScheme) {
  const std::vector<TText> texts = {
      {"caption", [](TForm& f) { Head(f, "Head")->SetCaption(""); }},
      {"sub-caption", [](TForm& f) { TakeSubCaptionAway(*Head(f, "Head")); }},
  };
  for (TScheme scheme : kSchemes)
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign}) {
      SCOPED_TRACE(std::string(SchemeName(scheme)) + " mode " + std::to_string(int(mode)));
      TUseScheme use(scheme);
      ExpectEveryTextReadable(DefaultHeadLabelForm, texts, mode);
    }
}

// An author who wants an exact colour gives a plain one: it is drawn as it
// is, readable or not, in every scheme.
TEST(ReadableColorsTest, PlainTextColoursAreDrawnExactly) {
  constexpr TColor kPale = 0xE6E6E6;
  auto paleOnWhite = [](bool withSubCaption) {
    std::unique_ptr<TForm> form = DefaultHeadLabelForm();
    TKelHeadLabel* head = Head(*form, "Head");
    head->Gradient()->SetStartColor(clWhite);
    head->Gradient()->SetEndColor(clWhite);
    head->SubCaption()->SetColor(kPale);
    if (!withSubCaption) head->SubCaption()->SetCaption("");
    return RenderToBitmap(form.get());
  };
  for (TScheme scheme : kSchemes) {
    SCOPED_TRACE(SchemeName(scheme));
    TUseScheme use(scheme);
    EXPECT_EQ(MeasureInk(paleOnWhite(true), paleOnWhite(false)).Color, kPale);
  }
}

// The classic scheme is the one forms are designed in: its system colours are
// drawn as they resolve there, even where the author's choice reads badly.
TEST(ReadableColorsTest, ClassicSchemeDrawsSystemColoursAsDesigned) {
  auto onNavy = [](bool withSubCaption) {
    std::unique_ptr<TForm> form = DefaultHeadLabelForm();
    TKelHeadLabel* head = Head(*form, "Head");
    head->Gradient()->SetStartColor(clNavy);
    head->Gradient()->SetEndColor(clNavy);
    if (!withSubCaption) TakeSubCaptionAway(*head);
    return RenderToBitmap(form.get());
  };
  TUseScheme use(TScheme::Classic);
  const TInk ink = MeasureInk(onNavy(true), onNavy(false));
  EXPECT_EQ(ink.Color, clBlack);
  EXPECT_LT(ink.Worst, ReadableContrast);
}

}  // namespace

/*
 * Keeps font, pen and brush state and forwards drawing to the paint engine attached by BeginPaint
 * until EndPaint. While no engine is attached, drawing calls return without effect, but measuring
 * still works through the realised font face. Face re-realises the font only when its Version
 * changes. DrawText resolves "&" prefixes, measures, places the line in the rectangle and draws an
 * underline under the marked grapheme.
 */
#include <kelhead/graphics/Canvas.h>

#include <kelhead/core/UnicodeText.h>
#include <kelhead/graphics/FontFace.h>
#include <kelhead/graphics/PaintEngine.h>

#include <algorithm>
#include <cstdlib>

namespace kelhead {

// One pass, where only the first "&x" sets Underline and each later prefix just drops its "&".
// Example: "a&&b&c" gives Shown "a&bc" with Underline 3, the "c".
TPrefixedText ResolvePrefix(std::string_view text) {
  TPrefixedText out;
  out.Shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && out.Underline < 0) out.Underline = static_cast<int>(out.Shown.size());
    } else if (text[i] == '&') {
      continue;  // a trailing "&" shows nothing
    }
    out.Shown.push_back(text[i]);
  }
  // Widens the underline to the whole grapheme cluster starting at Underline.
  if (out.Underline >= 0) out.UnderlineEnd = int(NextGraphemeBoundary(out.Shown, std::size_t(out.Underline)));
  return out;
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

TFontFace& TCanvas::Face() {
  // Comparing versions means any change to FFont makes the next call realise a new face.
  if (!FFace || FFaceVersion != FFont.Version()) {
    FFace = RealizeFont(FFont);
    FFaceVersion = FFont.Version();
  }
  return *FFace;
}

void TCanvas::BeginPaint(TPaintEngine* engine) { FEngine = engine; }
void TCanvas::EndPaint() { FEngine = nullptr; }

void TCanvas::FillRect(const TRect& r) {
  RequireHandle();
  if (!FEngine || r.IsEmpty()) return;
  FEngine->FillRect(r, ColorToRGB(FBrushColor));
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

// The pen moves even when nothing is painted, so later LineTo calls start from here.
void TCanvas::LineTo(int x, int y) {
  RequireHandle();
  const TPoint from = FPenPos;
  FPenPos = {x, y};
  if (!FEngine) return;
  const TColor color = ColorToRGB(FPenColor);
  // The end point is left out, as the raster rule wants.
  if (from.Y == y) {
    // Backwards runs shift by one so the start point is drawn and the end point is not. Example:
    // from X 5 to 2 fills columns 3, 4 and 5.
    if (from.X < x)
      FEngine->FillRect(Bounds(from.X, y, x - from.X, 1), color);
    else if (from.X > x)
      FEngine->FillRect(Bounds(x + 1, y, from.X - x, 1), color);
    return;
  }
  // Reached with equal X only when Y differs, since a zero-length line returned above drawing
  // nothing.
  if (from.X == x) {
    if (from.Y < y)
      FEngine->FillRect(Bounds(x, from.Y, 1, y - from.Y), color);
    else
      FEngine->FillRect(Bounds(x, y + 1, 1, from.Y - y), color);
    return;
  }
  // Bresenham for slanted lines, stopping before the end point.
  int x0 = from.X, y0 = from.Y;
  // dy is kept negative, so err tracks the combined error; the loop ends on reaching (x, y) before
  // drawing it.
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    FEngine->FillRect(Bounds(x0, y0, 1, 1), color);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  StretchDraw(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap);
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  StretchDraw(r, bitmap, {0, 0, bitmap.Width(), bitmap.Height()}, bitmap.Transparent());
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap, const TRect& source, bool transparent,
                          TSampling sampling) {
  RequireHandle();
  // An empty bitmap or source part draws nothing, like an empty target.
  if (!FEngine || r.IsEmpty() || bitmap.Empty() || source.IsEmpty()) return;
  FEngine->DrawBitmap(r, bitmap, source, transparent, sampling);
}

double TCanvas::DeviceScale() const { return FEngine ? FEngine->DeviceScale() : 1.0; }

// The height is the font's line height, whatever the text holds.
int TCanvas::TextWidth(std::string_view text) { return TextExtent(text).X; }
int TCanvas::TextHeight(std::string_view text) { return TextExtent(text).Y; }

TPoint TCanvas::TextExtent(std::string_view text) {
  RequireHandle();
  TFontFace& face = Face();
  return {face.Width(text), face.Line().Height()};
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  TRect r{x, y, x + TextWidth(text), y + TextHeight(text)};
  DrawText(text, r, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
}

int TCanvas::DrawText(std::string_view text, TRect& r, unsigned format) {
  RequireHandle();
  TFontFace& face = Face();
  TPrefixedText shown;
  if (format & DT_NOPREFIX)
    shown.Shown.assign(text);
  else
    shown = ResolvePrefix(text);
  // An empty text measures as one space.
  const std::string_view measured = shown.Shown.empty() ? std::string_view(" ") : std::string_view(shown.Shown);
  const int width = face.Width(measured);
  const int height = face.Line().Height();
  // Returns before the engine check, so measuring needs no paint in progress.
  if (format & DT_CALCRECT) {
    r.Right = r.Left + width;
    r.Bottom = r.Top + height;
    return height;
  }
  // Empty text draws nothing, not even the opaque background, yet still reports the line height.
  if (!FEngine || shown.Shown.empty()) return height;

  int x = r.Left;
  // Centering rounds down. Example: width 100 and text 35 put x at Left + 32.
  if (format & DT_CENTER)
    x = r.Left + (r.Width() - width) / 2;
  else if (format & DT_RIGHT)
    x = r.Right - width;
  int y = r.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = r.Top + (r.Height() - height) / 2;
    else if (format & DT_BOTTOM)
      y = r.Bottom - height;
  }

  // Save and Restore keep the clip and any engine state from leaking past this call.
  FEngine->Save();
  if (!(format & DT_NOCLIP)) FEngine->IntersectClip(r);
  if (FBkMode == OPAQUE) FEngine->FillRect(Bounds(x, y, width, height), ColorToRGB(FBrushColor));
  const TColor textColor = ColorToRGB(FFont.Color());
  const int baseline = y + face.Line().Ascent;
  const bool rightToLeft = format & DT_RTLREADING;
  FEngine->DrawText(face, x, baseline, shown.Shown, rightToLeft, textColor);
  if (shown.Underline >= 0) {
    // Span gives the underlined bytes' pixel range relative to x, in the text's reading direction.
    const auto [from, to] =
        face.Span(shown.Shown, std::size_t(shown.Underline), std::size_t(shown.UnderlineEnd), rightToLeft);
    FEngine->FillRect(Bounds(x + from, baseline + face.UnderlineOffset(), to - from, face.UnderlineThickness()),
                      textColor);
  }
  FEngine->Restore();
  return height;
}

}  // namespace kelhead

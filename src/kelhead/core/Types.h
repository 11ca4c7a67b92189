#pragma once
// Basic value types shared by the whole framework: colours, font styles,
// alignment, rectangles and the notify-event reference.

#include <kelhead/core/EnumNames.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace kelhead {

class TObject;

using TColor = std::int32_t;

// Plain colours keep red in the lowest byte: 0x00BBGGRR.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours: top byte 0x80, low byte the system colour index.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | unsigned(index)); }
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);

constexpr bool IsSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) >> 24) == 0x80; }

// Resolves a system colour to its plain 0x00BBGGRR value; plain colours pass
// through with their top byte cleared.
TColor ColorToRGB(TColor c);

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
inline constexpr auto FontStyleNames = EnumNames<TFontStyle>();
using TFontStyles = std::uint8_t;  // bit mask, fsBold is bit 0
constexpr TFontStyles FontStyleBit(TFontStyle s) { return TFontStyles(1u << s); }

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
inline constexpr auto AlignNames = EnumNames<TAlign>();

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Left/Top inclusive, Right/Bottom exclusive.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  // True when both are non-empty and share at least one pixel.
  bool Intersects(const TRect& o) const {
    return !IsEmpty() && !o.IsEmpty() && Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  bool operator==(const TRect&) const = default;
};

// Positions and sizes of controls stay within this distance of zero (as far
// as window systems place and size anything), so edges and sums of a few of
// them never overflow.
constexpr int MaxCoordinate = 16'777'215;

inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// An optional handler called with the sender, then the event's own arguments
// (none for a notify event; the button, shift state and position for a mouse
// event). Code assigns any callable: SetOnClick([&](TObject*) { ... }). Bound
// from a stored form it keeps the published method's name, so the writer can
// store it.
template <class... Args>
struct TMethodEvent {
  std::string MethodName;
  std::function<void(TObject* sender, Args...)> Handler;

  TMethodEvent() = default;
  TMethodEvent(std::string methodName, std::function<void(TObject* sender, Args...)> handler)
      : MethodName(std::move(methodName)), Handler(std::move(handler)) {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TMethodEvent> && std::is_invocable_v<F&, TObject*, Args...>)
      TMethodEvent(F&& handler)
      : Handler(std::forward<F>(handler)) {}  // NOLINT: a callable is an event

  explicit operator bool() const { return static_cast<bool>(Handler); }
  void operator()(TObject* sender, Args... args) const { Handler(sender, args...); }
};

// The plain event: the sender alone.
using TNotifyEvent = TMethodEvent<>;

// Windows' MulDiv for the non-negative values the framework uses: the product in
// 64 bits, divided with rounding to nearest, halves rounding away from zero.
// Returns -1 when the divisor is zero, as the system call does.
int MulDiv(int number, int numerator, int denominator);

}  // namespace kelhead

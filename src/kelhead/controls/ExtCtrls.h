/*
 * Declares TPanel, a windowed container whose two bevels, each one TBevelCut, and border width set
 * how far its AlignRect sits inside the client area and how its background is painted.
 */
#pragma once
// TPanel: a windowed container with a bevel that insets its children's area.

#include <kelhead/controls/WinControl.h>

namespace kelhead {

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// Member names of TBevelCut, which the published bevel properties use.
inline constexpr auto BevelCutNames = EnumNames<TBevelCut>();

class TPanel : public TWinControl {
 public:
  // Starts at 185 by 41 pixels.
  explicit TPanel(TComponent* owner);

  static constexpr TBevelCut DefaultBevelOuter = bvRaised;
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  static constexpr TBevelCut DefaultBevelInner = bvNone;
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v);
  // Bevel and border widths lie in [MinBevelWidth, 255] and [0, 255].
  static constexpr int DefaultBevelWidth = 1, MinBevelWidth = 1, MaxEdgeWidth = 255;
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  static constexpr int DefaultBorderWidth = 0;
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v);

  TRect AlignRect() const override;
  void DescribeAccessible(TAccessibleInfo& info) const override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  void PaintBackground(TPaintEngine& engine) override;

 private:
  // Inset on each side: border width plus one bevel width for each bevel that is not bvNone.
  int BevelSize() const;
  TBevelCut FBevelOuter = DefaultBevelOuter;
  TBevelCut FBevelInner = DefaultBevelInner;
  int FBevelWidth = DefaultBevelWidth;
  int FBorderWidth = DefaultBorderWidth;
};

}  // namespace kelhead

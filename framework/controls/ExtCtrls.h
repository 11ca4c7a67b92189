/*
 * Declares TPanel with its bevel cut kinds and their name table; a panel defaults to a raised
 * one-pixel outer bevel, no inner bevel and no border.
 */
#pragma once
// TPanel: a windowed container with a bevel that insets its children's area.

#include "controls/WinControl.h"

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// Pairs each bevel cut with its written name, in enum order.
inline constexpr TEnumName<TBevelCut> BevelCutNames[] = {
    {bvNone, "bvNone"},
    {bvLowered, "bvLowered"},
    {bvRaised, "bvRaised"},
    {bvSpace, "bvSpace"},
};

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v);

  TRect AlignRect() const override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  void PaintBackground(TPaintEngine& engine) override;

 private:
  // Total inset on each side from both bevels and the border.
  int BevelSize() const;
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
};

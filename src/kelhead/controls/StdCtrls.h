#pragma once
// Labels and edit boxes.

#include <kelhead/controls/WinControl.h>

namespace kelhead {

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenterJustify };
// taCenterJustify is stored as taCenter.
inline constexpr auto AlignmentNames = EnumNames<TAlignment>();

// A windowless text label: created 65 x 17, opaque; with AutoSize on it sizes
// itself to the calculate-rectangle extent of its caption (one space when
// empty). "&" marks the accelerator that focuses FocusControl.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* owner);

  static constexpr bool DefaultAutoSize = true;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool on);
  static constexpr bool DefaultShowAccelChar = true;
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool on);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* c);
  // Labels are opaque unless told otherwise.
  static constexpr bool DefaultTransparent = false;
  bool Transparent() const { return !Opaque(); }
  void SetTransparent(bool on);
  static constexpr TAlignment DefaultLabelAlignment = taLeftJustify;
  TAlignment LabelAlignment() const { return FLabelAlignment; }
  void SetLabelAlignment(TAlignment a);

  void Paint() override;
  void SizeToContent() override { AdjustBounds(); }
  std::string_view SelfSizingProperty() const override { return "AutoSize"; }
  // A label named by its caption, for its FocusControl or, without one, for
  // the field it stands before (FieldBeside).
  void DescribeAccessible(TAccessibleInfo& info) const override;
  // The nearest focusable windowed sibling that starts after the label on
  // its row (to its right, or to its left in a mirrored layout), with
  // nothing between them; nullptr when there is none.
  TWinControl* FieldBeside() const;
  void Notification(TComponent* component) override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  void CMFontChanged(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void CMDialogChar(TMessage& m) override;
  // Sizes the control to its caption while AutoSize is on and no stored form is read.
  void AdjustBounds();
  std::string LabelText() const;

 private:
  bool FAutoSize = DefaultAutoSize;
  bool FShowAccelChar = DefaultShowAccelChar;
  TWinControl* FFocusControl = nullptr;
  TAlignment FLabelAlignment = DefaultLabelAlignment;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// A single-line edit box with a sunken border; its text is Text.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  // An edit box is window-coloured and a tab stop.
  static constexpr TColor DefaultColor = clWindow;
  static constexpr bool DefaultTabStop = true;
  std::string Text() const;
  void SetText(const std::string& text);
  // The selected part of the text (UTF-8), empty when nothing is selected.
  std::string SelText() const;
  bool AcceptsControls() const override { return false; }
  void DescribeAccessible(TAccessibleInfo& info) const override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 protected:
  std::unique_ptr<TNativeWindow> CreateHandle() override;
  void ApplyBiDiModeToHandle() override;

 private:
  TNativeEditBox* EditBox() const;
};

}  // namespace kelhead

#pragma once
// Pop-up menus. A caption of a single "-" makes an item a separator.

#include <kelhead/controls/WindowSystem.h>
#include <kelhead/core/Component.h>
#include <kelhead/core/Types.h>

#include <memory>
#include <string>
#include <vector>

namespace kelhead {

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  // Frees the items beneath it too, as a pop-up menu frees all of its items.
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& c) { FCaption = c; }
  static constexpr bool DefaultEnabled = true;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool on) { FEnabled = on; }
  static constexpr bool DefaultChecked = false;
  bool Checked() const { return FChecked; }
  void SetChecked(bool on) { FChecked = on; }
  static constexpr bool DefaultVisible = true;
  bool Visible() const { return FVisible; }
  void SetVisible(bool on) { FVisible = on; }
  bool IsSeparator() const { return FCaption == "-"; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& e) { FOnClick = e; }

  TMenuItem* ParentItem() const { return FParentItem; }
  const std::vector<TMenuItem*>& Items() const { return FItems; }
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  void Click();

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  std::string FCaption;
  bool FEnabled = DefaultEnabled;
  bool FChecked = DefaultChecked;
  bool FVisible = DefaultVisible;
  TNotifyEvent FOnClick;
  TMenuItem* FParentItem = nullptr;
  std::vector<TMenuItem*> FItems;
};

enum TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };
inline constexpr auto PopupAlignmentNames = EnumNames<TPopupAlignment>();

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  TMenuItem* Items() const { return FItems.get(); }
  static constexpr bool DefaultAutoPopup = true;
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool on) { FAutoPopup = on; }
  static constexpr TPopupAlignment DefaultAlignment = paLeft;
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment a) { FAlignment = a; }
  // Designer position of the non-visual component; no effect at run time.
  int DesignLeft() const { return FDesignLeft; }
  void SetDesignLeft(int v) { FDesignLeft = v; }
  int DesignTop() const { return FDesignTop; }
  void SetDesignTop(int v) { FDesignTop = v; }

  // Shows the menu with its top-left at the screen point; returns when it closes.
  void Popup(int x, int y, TMenuCause cause = TMenuCause::Pointer);
  // True while the menu is open.
  bool IsOpen() const { return FOpen; }

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

 private:
  std::unique_ptr<TMenuItem> FItems;
  bool FAutoPopup = DefaultAutoPopup;
  TPopupAlignment FAlignment = DefaultAlignment;
  int FDesignLeft = 0;
  int FDesignTop = 0;
  bool FOpen = false;
};

}  // namespace kelhead

/*
 * Keeps a tree of menu items, each with one parent link and a list of children, and shows a pop-up
 * menu by building a temporary QMenu from that tree on each Popup call. Add and Remove keep both
 * ends of the parent link in step. A destroyed item takes itself out of its parent and leaves its
 * children without a parent. Each action of the QMenu calls back into its item's Click.
 */
#include "controls/Menus.h"

#include <QAction>
#include <QMenu>

#include "controls/WinControl.h"
#include "controls/Forms.h"
#include "platform/QtBridge_p.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  if (FParentItem) FParentItem->Remove(this);
  for (TMenuItem* item : FItems) item->FParentItem = nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
  // Null, the item itself and an item already here are all ignored, so adding twice never makes a
  // duplicate entry.
  if (!item || item == this || item->FParentItem == this) return;
  // An item has only one parent, so it is first taken out of the old parent's list.
  if (item->FParentItem) item->FParentItem->Remove(item);
  item->FParentItem = this;
  FItems.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
  std::erase(FItems, item);
  if (item->FParentItem == this) item->FParentItem = nullptr;
}

void TMenuItem::Click() {
  if (FEnabled && FOnClick) FOnClick(this);
}

// The root item has no owner and is held by the unique pointer; its children are the menu's
// top-level entries.
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

namespace {

void AddItems(QMenu& menu, const TMenuItem& parent) {
  for (TMenuItem* item : parent.Items()) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      menu.addSeparator();
      continue;
    }
    if (!item->Items().empty()) {
      QMenu* sub = menu.addMenu(ToQString(item->Caption()));
      AddItems(*sub, *item);
      continue;
    }
    QAction* action = menu.addAction(ToQString(item->Caption()));
    action->setEnabled(item->Enabled());
    // Shown checked; choosing it does not toggle the item.
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    // The lambda holds the raw item pointer. The action dies with the local QMenu in Popup, so the
    // lambda can run only during exec.
    QObject::connect(action, &QAction::triggered, [item] { item->Click(); });
  }
}

}  // namespace

void TPopupMenu::Popup(int x, int y) {
  EnsureWindowSystem();
  QMenu menu;
  menu.setObjectName(ToQString(Name()));
  AddItems(menu, *FItems);
  FOpenMenu = &menu;
  // exec runs a nested event loop, and a click handler may destroy this menu. FOpenMenu is
  // therefore cleared only if the tracker reports the object still alive.
  TDeletionTracker alive(this);
  menu.exec(QPoint(x, y));
  if (alive.Alive()) FOpenMenu = nullptr;
}

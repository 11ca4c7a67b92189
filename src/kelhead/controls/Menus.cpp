#include <kelhead/controls/Menus.h>

#include <kelhead/controls/Forms.h>

namespace kelhead {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  if (FParentItem) FParentItem->Remove(this);
  // The items beneath go with it, whoever owns them (usually the form): left
  // behind outside any menu, they would be stored where no menu item may be.
  while (!FItems.empty()) delete FItems.back();  // each removes itself
}

void TMenuItem::Add(TMenuItem* item) {
  if (!item || item == this || item->FParentItem == this) return;
  if (item->FParentItem) item->FParentItem->Remove(item);
  item->FParentItem = this;
  FItems.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
  std::erase(FItems, item);
  if (item->FParentItem == this) item->FParentItem = nullptr;
}

void TMenuItem::Click() {
  if (!FEnabled || !FOnClick) return;
  // A copy runs, so a handler that frees the menu (and this item with it)
  // does not free the handler it is running in.
  const auto handler = FOnClick;
  handler(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y, TMenuCause cause) {
  FOpen = true;
  TDeletionTracker alive(this);
  WindowSystem().ExecPopupMenu(*this, {x, y}, cause);
  if (alive.Alive()) FOpen = false;
}

}  // namespace kelhead

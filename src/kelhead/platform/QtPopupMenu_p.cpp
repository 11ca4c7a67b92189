#include <kelhead/platform/QtPopupMenu_p.h>

#include <kelhead/controls/Menus.h>
#include <kelhead/platform/QtInterop.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

namespace kelhead {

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
    QObject::connect(action, &QAction::triggered, [item] { item->Click(); });
  }
}

}  // namespace

void ExecQtPopupMenu(TPopupMenu& popup, TPoint at, TMenuCause cause) {
  QMenu menu;
  menu.setObjectName(ToQString(popup.Name()));
  AddItems(menu, *popup.Items());
  // As the Down key would: the first enabled item, past separators, and no
  // submenu opened. Delivered once the menu is shown and laid out.
  if (cause == TMenuCause::Keyboard)
    QCoreApplication::postEvent(&menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  menu.exec(QPoint(at.X, at.Y));
}

}  // namespace kelhead

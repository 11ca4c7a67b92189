/*
 * Turns a QPalette into the toolkit's table of system colours and installs it. The source is
 * either the desktop's current palette, which an application event filter then follows, a fixed
 * dark palette, or the classic table chosen by name. Desktop and dark switches repaint every
 * widget so the new colours show at once.
 */
#include <kelhead/platform/DesktopColors.h>

#include <kelhead/controls/Forms.h>

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <cstring>

namespace kelhead {

namespace {

// Packs red into the low byte, green into the next and blue into the third: (0x26, 0x4F, 0x78)
// becomes 0x784F26.
TColor FromQColor(const QColor& c) { return TColor(c.red() | c.green() << 8 | c.blue() << 16); }

// One palette role a system colour stands for, by system colour index.
TSystemColors ColorsOfPalette(const QPalette& p) {
  using R = QPalette::ColorRole;
  // Most entries come from the Active group; only the grey-text entries read the Disabled group.
  auto role = [&p](R r) { return FromQColor(p.color(QPalette::Active, r)); };
  auto disabled = [&p](R r) { return FromQColor(p.color(QPalette::Disabled, r)); };
  // Entries are positional, so this order must match the order of the system colour indexes.
  return {
      role(R::Mid),              // clScrollBar
      role(R::Dark),             // clBackground
      role(R::Highlight),        // clActiveCaption
      role(R::Mid),              // clInactiveCaption
      role(R::Window),           // clMenu
      role(R::Base),             // clWindow
      role(R::Shadow),           // clWindowFrame
      role(R::WindowText),       // clMenuText
      role(R::WindowText),       // clWindowText
      role(R::HighlightedText),  // clCaptionText
      role(R::Button),           // clActiveBorder
      role(R::Window),           // clInactiveBorder
      role(R::Mid),              // clAppWorkSpace
      role(R::Highlight),        // clHighlight
      role(R::HighlightedText),  // clHighlightText
      role(R::Button),           // clBtnFace
      role(R::Dark),             // clBtnShadow
      disabled(R::Text),         // clGrayText
      role(R::ButtonText),       // clBtnText
      disabled(R::WindowText),   // clInactiveCaptionText
      role(R::Light),            // clBtnHighlight
  };
}

// Roles not set here keep the defaults of a freshly made QPalette.
QPalette DarkPalette() {
  QPalette p;
  const QColor window(0x2D, 0x2D, 0x30), base(0x1E, 0x1E, 0x1E), text(0xE6, 0xE6, 0xE6);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x40));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x60));
  p.setColor(QPalette::Midlight, QColor(0x4A, 0x4A, 0x50));
  p.setColor(QPalette::Mid, QColor(0x32, 0x32, 0x36));
  p.setColor(QPalette::Dark, QColor(0x1A, 0x1A, 0x1C));
  p.setColor(QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
  p.setColor(QPalette::Highlight, QColor(0x26, 0x4F, 0x78));
  p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  // Only these three roles are given a Disabled colour; other disabled colours keep the defaults.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  return p;
}

void RepaintEverything() {
  // update only schedules a repaint for each widget; painting happens later in the event loop.
  for (QWidget* w : QApplication::allWidgets()) w->update();
}

// Takes the desktop's palette again whenever it changes.
class TPaletteFollower : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
      SetSystemColors(ColorsOfPalette(QApplication::palette()));
      RepaintEverything();
    }
    // Returns false so the palette change still reaches every other receiver.
    return false;
  }
};

}  // namespace

void UseDesktopColors() {
  EnsureWindowSystem();
  // Static, so repeated calls install a single filter. Parenting it to the application ties its
  // lifetime to qApp.
  static TPaletteFollower* follower = nullptr;
  if (!follower) {
    follower = new TPaletteFollower;
    follower->setParent(qApp);
    qApp->installEventFilter(follower);
  }
  // The current palette is applied at once as well, not only on the next change.
  SetSystemColors(ColorsOfPalette(QApplication::palette()));
  RepaintEverything();
}

TSystemColors DarkSystemColors() { return ColorsOfPalette(DarkPalette()); }

void UseDarkColors() {
  EnsureWindowSystem();
  // Gives the toolkit's own widgets the dark palette too, not just the system colour table.
  QApplication::setPalette(DarkPalette());
  SetSystemColors(DarkSystemColors());
  RepaintEverything();
}

// The name is compared with strcmp, so it must not be null.
bool UseColorScheme(const char* name) {
  if (std::strcmp(name, "classic") == 0) {
    SetSystemColors(ClassicSystemColors());
    return true;
  }
  if (std::strcmp(name, "desktop") == 0) {
    UseDesktopColors();
    return true;
  }
  if (std::strcmp(name, "dark") == 0) {
    UseDarkColors();
    return true;
  }
  return false;
}

}  // namespace kelhead

#include <kelhead/platform/QtDialogs_p.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/platform/DialogFrame.h>
#include <kelhead/platform/QtInterop.h>

#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace kelhead {

namespace {

QString DialogText(const std::string& text) {
  // Lines may end in a carriage return alone.
  std::string s = text;
  for (char& c : s)
    if (c == '\r') c = '\n';
  return ToQString(s);
}

// Keeps a dialog's frame centred on the screen: placed so before it is shown,
// and again once shown, when a window manager has added its frame.
class TScreenCentre : public QObject {
 public:
  explicit TScreenCentre(QWidget* dialog) : QObject(dialog), FDialog(dialog) {
    dialog->adjustSize();
    Centre();
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { Centre(); });
    // The frame's size is known once the window manager has framed it.
    if (event->type() == QEvent::Move && FRecentres > 0 && FDialog->frameGeometry() != FLastFrame) {
      --FRecentres;
      Centre();
    }
    return false;
  }

 private:
  void Centre() {
    const QScreen* screen = FDialog->screen() ? FDialog->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = FDialog->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    FLastFrame = frame;
    if (FDialog->frameGeometry().topLeft() != frame.topLeft()) FDialog->move(frame.topLeft());
  }

  QWidget* FDialog;
  QRect FLastFrame;
  int FRecentres = 2;
};

// A message box of the window that opened it, so the window manager or
// compositor places it over that window and keeps it above it (without one,
// a compositor may raise the window over its own modal box, which then holds
// every input of the window unseen).
void PrepareBox(QMessageBox& box, const std::string& caption) {
  box.setWindowTitle(ToQString(caption));
  FrameMessageBox(box);
}

// One OK button that Enter and Escape both trigger.
void RunOkBox(const std::string& text, const std::string& caption, QMessageBox::Icon icon) {
  EnsureWindowSystem();
  QMessageBox box(DialogOwner());
  box.setText(DialogText(text));
  box.setIcon(icon);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  PrepareBox(box, caption);
  new TScreenCentre(&box);
  box.exec();
}

}  // namespace

void TQtDialogs::ShowMessage(const std::string& text, const std::string& caption) {
  RunOkBox(text, caption, QMessageBox::NoIcon);
}

TModalResult TQtDialogs::Confirm(const std::string& text, const std::string& caption) {
  EnsureWindowSystem();
  QMessageBox box(DialogOwner());
  box.setText(DialogText(text));
  box.setIcon(QMessageBox::Question);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  PrepareBox(box, caption);
  new TScreenCentre(&box);
  box.exec();
  return box.clickedButton() == yes ? mrYes : mrNo;
}

int TQtDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  if ((flags & 0x0F) == MB_YESNO) return Confirm(text, caption);
  const bool information = (flags & 0xF0) == MB_ICONINFORMATION;
  RunOkBox(text, caption, information ? QMessageBox::Information : QMessageBox::NoIcon);
  return mrOk;
}

}  // namespace kelhead

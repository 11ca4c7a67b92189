/*
 * Shows message and yes/no boxes through Qt, behind a replaceable dialog service kept in one
 * function-local slot. Dialogs() returns the current service. SetDialogService swaps in a new one,
 * hands back the old one, and refills the slot with the Qt service when given null. The free
 * ShowMessage and ConfirmYesNo functions use the application title as the caption.
 */
#include <QMessageBox>
#include <QPushButton>

#include "Dialogs.h"
#include "Forms.h"
#include "QtBridge.h"

namespace {

QString DialogText(const std::string& text) {
  // Lines may end in a carriage return alone.
  std::string s = text;
  for (char& c : s)
    if (c == '\r') c = '\n';
  return ToQString(s);
}

// One OK button that Enter and Escape both trigger.
void RunOkBox(const std::string& text, const std::string& caption, QMessageBox::Icon icon) {
  EnsureWindowSystem();
  QMessageBox box;
  box.setWindowTitle(ToQString(caption));
  box.setText(DialogText(text));
  box.setIcon(icon);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

class TQtDialogs : public TDialogService {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    RunOkBox(text, caption, QMessageBox::NoIcon);
  }

  TModalResult Confirm(const std::string& text, const std::string& caption) override {
    EnsureWindowSystem();
    QMessageBox box;
    box.setWindowTitle(ToQString(caption));
    box.setText(DialogText(text));
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Anything but a click on Yes, including Escape, returns mrNo.
    return box.clickedButton() == yes ? mrYes : mrNo;
  }

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    // The low nibble picks the button set and the next nibble the icon. Any button set but
    // MB_YESNO gets a single OK and returns mrOk, and any icon but information shows none.
    if ((flags & 0x0F) == MB_YESNO) return Confirm(text, caption);
    const bool information = (flags & 0xF0) == MB_ICONINFORMATION;
    RunOkBox(text, caption, information ? QMessageBox::Information : QMessageBox::NoIcon);
    return mrOk;
  }
};

std::unique_ptr<TDialogService>& Service() {
  static std::unique_ptr<TDialogService> service = std::make_unique<TQtDialogs>();
  return service;
}

}  // namespace

TDialogService& Dialogs() { return *Service(); }

std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service) {
  std::swap(service, Service());
  // Passing null restores the Qt dialogs, so Dialogs() never dereferences an empty slot.
  if (!Service()) Service() = std::make_unique<TQtDialogs>();
  return service;
}

void ShowMessage(const std::string& text) { Dialogs().ShowMessage(text, Application()->Title()); }

TModalResult ConfirmYesNo(const std::string& text) { return Dialogs().Confirm(text, Application()->Title()); }

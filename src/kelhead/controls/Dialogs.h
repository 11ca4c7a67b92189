#pragma once
// Standard dialogs, behind a replaceable service so tests can answer them.

#include <memory>
#include <string>

namespace kelhead {

constexpr unsigned MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONINFORMATION = 0x40;
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TDialogService {
 public:
  virtual ~TDialogService() = default;
  // The plain message dialog: application title as caption, one OK button.
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
  // The Yes/No confirmation.
  virtual TModalResult Confirm(const std::string& text, const std::string& caption) = 0;
  // A message box with a given caption and MB_ flags.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
};

TDialogService& Dialogs();
// Replaces the dialog service; returns the previous one.
std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service);

void ShowMessage(const std::string& text);
TModalResult ConfirmYesNo(const std::string& text);

}  // namespace kelhead

#pragma once
// The message dialogs as Qt message boxes of the window that opened them,
// centred on the screen.
// Framework-internal.

#include <kelhead/controls/Dialogs.h>

namespace kelhead {

class TQtDialogs : public TDialogService {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override;
  TModalResult Confirm(const std::string& text, const std::string& caption) override;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
};

}  // namespace kelhead

/*
 * Keeps one dialog service, made lazily from the window system on first use, and routes
 * ShowMessage and ConfirmYesNo through it with the application title as caption; SetDialogService
 * swaps the service and hands back the old one.
 */
#include <kelhead/controls/Dialogs.h>

#include <kelhead/controls/Forms.h>
#include <kelhead/controls/WindowSystem.h>

namespace kelhead {

namespace {

std::unique_ptr<TDialogService>& Service() {
  static std::unique_ptr<TDialogService> service = WindowSystem().CreateDialogs();
  return service;
}

}  // namespace

TDialogService& Dialogs() { return *Service(); }

std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service) {
  std::swap(service, Service());
  // Passing null puts a fresh window-system service back in place.
  if (!Service()) Service() = WindowSystem().CreateDialogs();
  return service;
}

void ShowMessage(const std::string& text) { Dialogs().ShowMessage(text, Application()->Title()); }

TModalResult ConfirmYesNo(const std::string& text) { return Dialogs().Confirm(text, Application()->Title()); }

}  // namespace kelhead

/*
 * Reads standard input through a QSocketNotifier on the event loop and passes each complete line
 * to one handler, with the trailing "\r" removed. State lives in one static watch: the handler,
 * the unended tail and the notifier.
 */
#include "platform/InputLines.h"

#include <QSocketNotifier>
#include <unistd.h>

#include "controls/Forms.h"

namespace {

struct TInputWatch {
  std::function<void(const std::string&)> Handler;
  std::string Pending;  // a line not yet ended
  QSocketNotifier* Notifier = nullptr;
};

TInputWatch& Watch() {
  static TInputWatch watch;
  return watch;
}

void ReadAvailable() {
  TInputWatch& watch = Watch();
  char buffer[4096];
  // One read takes at most 4096 bytes. A line split across reads waits in Pending.
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    // End of input (or an error that ends it): a last unended line still counts.
    watch.Notifier->setEnabled(false);
    if (!watch.Pending.empty() && watch.Handler) watch.Handler(std::exchange(watch.Pending, {}));
    return;
  }
  watch.Pending.append(buffer, std::size_t(n));
  std::size_t end;
  while ((end = watch.Pending.find('\n')) != std::string::npos) {
    std::string line = watch.Pending.substr(0, end);
    watch.Pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (watch.Handler) watch.Handler(line);
  }
}

}  // namespace

// Calling again replaces the handler and keeps the one notifier.
void WatchStandardInput(std::function<void(const std::string& line)> handler) {
  EnsureWindowSystem();
  TInputWatch& watch = Watch();
  watch.Handler = std::move(handler);
  if (!watch.Notifier) {
    watch.Notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(watch.Notifier, &QSocketNotifier::activated, [] { ReadAvailable(); });
  }
}

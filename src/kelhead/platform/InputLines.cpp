#include <kelhead/platform/InputLines.h>

#include <kelhead/controls/Forms.h>

#include <unistd.h>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <utility>

namespace kelhead {

namespace {

// A longer line is dropped whole: nobody types one, and it must not fill memory.
constexpr std::size_t MaxLineBytes = 64 * 1024;

struct TInputWatch {
  std::function<void(const std::string&)> Handler;
  std::string Pending;    // a line not yet ended
  bool Overlong = false;  // the line being read is too long: it is dropped
  QSocketNotifier* Notifier = nullptr;
};

TInputWatch& Watch() {
  static TInputWatch watch;
  return watch;
}

// The handler runs inside the toolkit's event dispatch, which an exception must not unwind.
void Deliver(const std::string& line) {
  try {
    if (Watch().Handler) Watch().Handler(line);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "input line failed: %s\n", e.what());
  }
}

void ReadAvailable() {
  TInputWatch& watch = Watch();
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;  // nothing this time; asked again
  if (n <= 0) {
    // End of input (or an error that ends it): a last unended line still counts.
    watch.Notifier->setEnabled(false);
    if (!watch.Pending.empty() && !watch.Overlong) Deliver(std::exchange(watch.Pending, {}));
    return;
  }
  watch.Pending.append(buffer, std::size_t(n));
  std::size_t end;
  while ((end = watch.Pending.find('\n')) != std::string::npos) {
    std::string line = watch.Pending.substr(0, end);
    watch.Pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::exchange(watch.Overlong, false) || line.size() > MaxLineBytes) continue;
    Deliver(line);
  }
  if (watch.Pending.size() > MaxLineBytes) {
    // Keep reading to the line's end, but not the line itself.
    watch.Pending.clear();
    watch.Overlong = true;
  }
}

}  // namespace

void WatchStandardInput(std::function<void(const std::string& line)> handler) {
  EnsureWindowSystem();
  TInputWatch& watch = Watch();
  watch.Handler = std::move(handler);
  if (!watch.Notifier) {
    watch.Notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(watch.Notifier, &QSocketNotifier::activated, [] { ReadAvailable(); });
  }
}

}  // namespace kelhead

#include "RecoveryWriter.h"

#include "Recovery.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <exception>

namespace kelhead {

TRecoveryWriter::TRecoveryWriter(TRecoveryKeeper& keeper) : FKeeper(keeper), FThread([this] { Run(); }) {}

TRecoveryWriter::~TRecoveryWriter() {
  {
    const std::lock_guard lock(FMutex);
    FEnding = true;
  }
  FWake.notify_one();
  FThread.join();
}

void TRecoveryWriter::Post(std::string_view formText, bool modified) {
  {
    const std::lock_guard lock(FMutex);
    FPendingText.assign(formText);
    FPendingModified = modified;
    FPending = true;
  }
  FWake.notify_one();
}

TRecoveryKeeper& TRecoveryWriter::Idle() {
  std::unique_lock lock(FMutex);
  FDone.wait(lock, [this] { return !FPending && !FWriting; });
  return FKeeper;
}

void TRecoveryWriter::Run() {
  ::pthread_setname_np(::pthread_self(), "recovery-copy");  // as profilers and debuggers show it
  // Input first: where the thread shares a core with the one that handles
  // input, a keystroke does not wait for the copy either.
  ::setpriority(PRIO_PROCESS, pid_t(::gettid()), 10);
  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [this] { return FPending || FEnding; });
    if (!FPending) return;  // ending, with everything written
    FWritingText.swap(FPendingText);
    const bool modified = FPendingModified;
    FPending = false;
    FWriting = true;
    lock.unlock();
    TResult result;
    try {
      result.Kept = FKeeper.Keep(FWritingText, modified);
    } catch (const std::exception& e) {
      result.Error = e.what();
    }
    if (OnWritten) OnWritten(result);
    lock.lock();
    FWriting = false;
    if (!FPending) FDone.notify_all();
  }
}

}  // namespace kelhead

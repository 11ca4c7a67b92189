#pragma once
// Writes the recovery copy on a thread of its own, so a keystroke never
// waits for the disk: after each change the designer hands over the form's
// stored text and goes on; the thread writes the newest text it was given
// (texts handed over while it was writing are skipped for the newest one).
// The copy is replaced whole (TRecoveryFile::Write), so a crash at any
// moment leaves the copy of the last write finished: with changes slower
// than a write, the last change or the one before it.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kelhead {

class TRecoveryKeeper;

class TRecoveryWriter {
 public:
  // What one write came to: Kept as TRecoveryKeeper::Keep returns it, or
  // the reason it could not be written.
  struct TResult {
    bool Kept = true;
    std::string Error;
  };

  // Writes through keeper, which nobody else may use while a text waits or
  // is being written: Idle() waits for that and hands it out.
  explicit TRecoveryWriter(TRecoveryKeeper& keeper);
  // Writes what waits, then ends the thread.
  ~TRecoveryWriter();
  TRecoveryWriter(const TRecoveryWriter&) = delete;
  TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

  // The form's stored text after a change, and whether it differs from the
  // saved form (a copy that is no longer needed goes). Returns at once,
  // having copied the text.
  void Post(std::string_view formText, bool modified);
  // Waits until everything handed over is written; the keeper is then free.
  TRecoveryKeeper& Idle();

  // Called on the writer's thread after each write.
  std::function<void(const TResult&)> OnWritten;

 private:
  void Run();

  TRecoveryKeeper& FKeeper;
  std::mutex FMutex;
  std::condition_variable FWake;  // something to write, or the end
  std::condition_variable FDone;  // nothing waits and nothing is being written
  // The text waiting, and the one being written: the two buffers swap, so
  // a text of megabytes is copied into memory already in use, not new pages.
  std::string FPendingText, FWritingText;
  bool FPending = false;
  bool FPendingModified = false;
  bool FWriting = false;
  bool FEnding = false;
  std::thread FThread;  // last: it starts once everything above is ready
};

}  // namespace kelhead

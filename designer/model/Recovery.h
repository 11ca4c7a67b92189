#pragma once
// Recovery copies: the designer writes the stored form of a document with
// unsaved changes after each change (on a thread of its own, see
// TRecoveryWriter), so that a crash loses at most the last change; opening
// the same document again, however it is opened, offers it back.
//
// The copies live under the user's state folder ($XDG_STATE_HOME, else
// ~/.local/state), in kelhead-designer/recovery/, one per document, named by
// a hash of the document's absolute path. Not beside the document: its folder
// may be read-only or shared, a stray file there would surprise the user, and
// the built-in layout has no folder at all.
//
// A copy starts with a short header, then the form text unchanged:
//
//   kelhead-designer recovery copy
//   pid 1234 start 567890 boot 0f3c...    (the writer; see TProcessStamp)
//   document /home/me/forms/main.txt      (empty for the built-in layout)
//   <empty line>
//   object MainForm: TMainForm ...
//
// Copies of older designers have the pid line without start and boot.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelhead {

class TDesignDocument;

// The folder recovery copies go to, from the environment.
std::string RecoveryFolder();

// The process that wrote a copy. An id alone says little once that process
// has gone: ids are handed out again, after a reboot often to a process just
// as young. So a copy also records when its writer started, in clock ticks
// after boot (field 22 of /proc/<pid>/stat), and which boot that was
// (/proc/sys/kernel/random/boot_id).
struct TProcessStamp {
  long Pid = 0;
  std::optional<unsigned long long> Started;  // absent in older designers' copies, or when unknown
  std::string Boot;                           // empty when unknown

  bool operator==(const TProcessStamp&) const = default;
};

// A running process as the process table shows it.
struct TRunningProcess {
  std::optional<unsigned long long> Started;  // absent when it cannot be read
  std::string Name;                           // the kernel's short name (15 bytes at most); empty when unknown
};

// What the recovery copies need to know of the running processes.
class TProcessTable {
 public:
  virtual ~TProcessTable() = default;
  // This designer, as its copies record it.
  virtual TProcessStamp Self() const = 0;
  // The running process with this id; nothing when there is none (a zombie
  // counts as none: it has ended, only its parent has not yet looked).
  virtual std::optional<TRunningProcess> Find(long pid) const = 0;
};

// This machine's processes, from /proc; without /proc a process is known by
// its id alone.
const TProcessTable& SystemProcesses();

// A /proc/<pid>/stat line: whether the process still runs (not a zombie)
// and its start time; nothing when the line is malformed. The second field,
// the name in parentheses, may itself hold spaces and parentheses.
struct TProcStat {
  bool Ended = false;
  unsigned long long Started = 0;
};
std::optional<TProcStat> ParseProcStat(std::string_view line);

struct TRecoveredCopy {
  std::string Text;      // the stored form
  TProcessStamp Writer;  // the designer that wrote it
  std::filesystem::file_time_type Written{};
};

class TRecoveryFile {
 public:
  // documentPath: the document's file, empty for the built-in layout.
  explicit TRecoveryFile(const std::string& documentPath, const std::string& folder = RecoveryFolder());

  const std::string& Path() const { return FPath; }

  // Holds the copy's lock file (Path() + ".lock") while it lives. Designers
  // take it around every look at who wrote the copy and what they then do
  // about it (write, remove, rename), so two of them never both find the
  // slot free and write in turn. Another process waits; without a lock file
  // (a read-only folder) it holds nothing.
  class TLock {
   public:
    explicit TLock(const std::string& path);
    TLock(TLock&& other) noexcept : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;
    ~TLock();

   private:
    int FDescriptor = -1;
  };
  TLock Lock() const;

  // Replaces the copy through a temporary file flushed to disk first, so a
  // crash or a power cut while writing leaves the previous copy whole;
  // writer goes into its header. EDesignError when it cannot be written.
  void Write(const std::string& formText, const TProcessStamp& writer) const;
  // The copy there is for this document, whoever wrote it: nothing when
  // there is none, or when it is unreadable or for another document.
  std::optional<TRecoveredCopy> Read() const;
  // Who wrote the copy there, from its header alone (the form text of a
  // large form is megabytes): nothing where Read gives nothing.
  std::optional<TProcessStamp> Writer() const;
  // Removes the copy; nothing happens when there is none.
  void Remove() const;
  // Renames the copy to a name of its own beside it that is never read as
  // a copy, so it is kept for the user and no longer in the way; that name,
  // or empty when it could not be renamed.
  std::string SetAside() const;

 private:
  std::string FDocument;
  std::string FPath;
};

// What opening a document does about the recovery copy left for it.
enum class TRecoveryOffer {
  None,   // there is none, or it brings nothing back: the copy is this designer's to keep
  Offer,  // a designer that has ended left it with changes: ask whether to restore them
  InUse,  // a designer still running keeps it: leave it alone
};

// Whether the designer that wrote a copy runs: this one, another one, or none.
enum class TCopyWriter { This, Running, Gone };
TCopyWriter FindWriter(const TProcessStamp& writer, const TProcessTable& processes);

// The decision on a copy found for a document whose form's stored text is
// documentText.
TRecoveryOffer DecideRecovery(const std::optional<TRecoveredCopy>& copy, std::string_view documentText,
                              const TProcessTable& processes);

// The recovery copy of the document a designer window shows. This designer
// writes and removes it only when there is none, when it wrote it itself,
// or once the user has answered the offer of one left behind. One another
// designer keeps, or one never offered, is left alone, by a clean exit too.
class TRecoveryKeeper {
 public:
  explicit TRecoveryKeeper(std::string folder = RecoveryFolder(), const TProcessTable& processes = SystemProcesses());

  struct TOpened {
    TRecoveryOffer Offer = TRecoveryOffer::None;
    std::optional<TRecoveredCopy> Copy;  // for Offer and InUse
    // The document's file changed after the copy was written: restoring
    // would drop that change.
    bool DocumentNewer = false;
  };

  // document is shown in place of the one before, whose copy goes if this
  // designer wrote it (the user saved those changes or discarded them).
  // What to do about the copy left for document; a new form has no file to
  // name a copy after, so it has none until it is saved.
  const TOpened& Open(const TDesignDocument& document);
  // What the last Open found, until the user answers.
  const TOpened& Opened() const { return FOpened; }

  // The user's answers to an offer: declined, the copy goes; restored, this
  // designer's copy of text replaces it (EDesignError when it cannot be
  // written, and then the copy left behind stays). Either leaves alone a
  // copy another designer wrote there while the question was open (Restore
  // then raises EDesignError).
  void Decline();
  void Restore(const std::string& text);
  // The copy could not be restored: it goes to a name of its own (which is
  // returned, empty when it could not be renamed), out of this designer's way.
  std::string SetAside();

  // After a change: the copy holds the document's form while it has unsaved
  // changes, and goes when it has none. False when the copy there is not
  // this designer's to write, so none was written. EDesignError when it
  // cannot be written.
  bool Keep(const TDesignDocument& document);
  // The same with the document's stored text already written, and whether
  // it differs from the saved form: it touches no form, so it may run on
  // another thread (TRecoveryWriter) while nothing else uses the keeper.
  bool Keep(const std::string& formText, bool modified);
  // The document was saved, perhaps under another name: its copy goes, and
  // later ones are named after the file it was saved to.
  void Saved(const TDesignDocument& document);
  // The designer ends (or its document goes): its own copy goes with it.
  void Forget();

  // The current document's copy, empty when it has none.
  std::string Path() const { return FFile ? FFile->Path() : std::string(); }

 private:
  // Who wrote the copy there; nothing when there is none that can be read.
  std::optional<TCopyWriter> WriterThere() const;
  // Removes the copy when this designer wrote it.
  void RemoveMine();
  // The copy there is still the one the last Open offered (call under its lock).
  bool StillOffered() const;
  // The copy slot for a document: none for a new form.
  std::optional<TRecoveryFile> FileFor(const TDesignDocument& document) const;

  std::string FFolder;
  const TProcessTable& FProcesses;
  std::optional<TRecoveryFile> FFile;
  TOpened FOpened;
};

// Save As: a file name given without an extension gets ".txt", the stored
// forms' own (a name ending in a dot counts as having one).
std::string WithFormExtension(const std::string& path);

}  // namespace kelhead

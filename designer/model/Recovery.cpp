#include "Recovery.h"

#include <kelhead/stored/FormText.h>
#include <kelhead/stored/FormWriter.h>

#include "DesignDocument.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelhead {

namespace {

constexpr const char* Signature = "kelhead-designer recovery copy";

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// The kernel's short name of a designer's process (its file name, cut to
// 15 bytes) starts so.
constexpr std::string_view DesignerProcessName = "kelhead-design";

// A small file of /proc, whole; nothing when it cannot be read.
std::optional<std::string> ReadProcFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  std::getline(in, text, '\0');
  if (in.bad()) return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::optional<unsigned long long> Number(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned long long next = value * 10 + unsigned(c - '0');
    if (next / 10 != value) return std::nullopt;  // too large
    value = next;
  }
  return value;
}

class TSystemProcesses : public TProcessTable {
 public:
  TProcessStamp Self() const override {
    TProcessStamp self;
    self.Pid = long(::getpid());
    if (const auto stat = ReadProcFile("/proc/self/stat"))
      if (const auto parsed = ParseProcStat(*stat)) self.Started = parsed->Started;
    if (const auto boot = ReadProcFile("/proc/sys/kernel/random/boot_id");
        boot && !boot->empty() && boot->find_first_of(" \n") == std::string::npos)
      self.Boot = *boot;
    return self;
  }

  std::optional<TRunningProcess> Find(long pid) const override {
    if (pid <= 0) return std::nullopt;
    const std::string folder = "/proc/" + std::to_string(pid);
    if (const auto stat = ReadProcFile(folder + "/stat")) {
      const auto parsed = ParseProcStat(*stat);
      if (parsed && parsed->Ended) return std::nullopt;
      TRunningProcess running;
      if (parsed) running.Started = parsed->Started;
      running.Name = ReadProcFile(folder + "/comm").value_or("");
      return running;
    }
    // No /proc, or one that hides other users' processes: the id alone.
    if (::kill(pid_t(pid), 0) == 0 || errno == EPERM) return TRunningProcess{};
    return std::nullopt;
  }
};

}  // namespace

std::optional<TProcStat> ParseProcStat(std::string_view line) {
  // pid (name) state ppid ...: fields from the third on follow the last ')'.
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::istringstream fields{std::string(line.substr(close + 1))};
  std::string field;
  TProcStat stat;
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return std::nullopt;
    if (number == 3) stat.Ended = field == "Z" || field == "X" || field == "x";
    if (number == 22) {
      const auto started = Number(field);
      if (!started) return std::nullopt;
      stat.Started = *started;
    }
  }
  return stat;
}

const TProcessTable& SystemProcesses() {
  static const TSystemProcesses processes;
  return processes;
}

std::string RecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::filesystem::path base;
  if (state && *state == '/')
    base = state;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local/state";
  else
    base = std::filesystem::temp_directory_path();
  return (base / "kelhead-designer" / "recovery").string();
}

TRecoveryFile::TRecoveryFile(const std::string& documentPath, const std::string& folder)
    : FDocument(Absolute(documentPath)) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.txt", static_cast<unsigned long long>(Fnv1a(FDocument)));
  FPath = (std::filesystem::path(folder) / name).string();
}

namespace {

// Writes text to a new file at path and flushes it to the disk, so that a
// rename over the last copy never leaves an empty or partial one after a
// power cut; false when any step fails.
bool WriteFlushed(const std::string& path, std::string_view header, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  for (const std::string_view piece : {header, text})
    for (std::size_t done = 0; ok && done < piece.size();) {
      const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += std::size_t(n);
    }
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// Flushes a folder's entries, so a rename done in it survives a power cut.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TRecoveryFile::TLock::TLock(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  FDescriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // Without a lock file (a read-only folder) nothing can be written there
  // either: going on unlocked only lets the write report that.
  if (FDescriptor >= 0)
    while (::flock(FDescriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

TRecoveryFile::TLock::~TLock() {
  if (FDescriptor >= 0) ::close(FDescriptor);  // closing lets go of the lock
}

TRecoveryFile::TLock TRecoveryFile::Lock() const { return TLock(FPath + ".lock"); }

void TRecoveryFile::Write(const std::string& formText, const TProcessStamp& writer) const {
  const std::string folder = std::filesystem::path(FPath).parent_path().string();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw EDesignError("cannot write the recovery copy " + FPath + ": " + ec.message());
  const std::string temporary = FPath + ".writing-" + std::to_string(::getpid());
  std::ostringstream header;
  header << Signature << "\npid " << writer.Pid;
  if (writer.Started) header << " start " << *writer.Started;
  if (!writer.Boot.empty()) header << " boot " << writer.Boot;
  header << "\ndocument " << FDocument << "\n\n";
  if (!WriteFlushed(temporary, header.str(), formText)) {
    const std::string reason = std::strerror(errno);
    std::filesystem::remove(temporary, ec);
    throw EDesignError("cannot write the recovery copy " + FPath + ": " + reason);
  }
  std::filesystem::rename(temporary, FPath, ec);
  if (ec) {
    const std::string reason = ec.message();
    std::filesystem::remove(temporary, ec);
    throw EDesignError("cannot write the recovery copy " + FPath + ": " + reason);
  }
  FlushFolder(folder);
}

namespace {

// A copy's header, read from in, which is then left at the form text: who
// wrote it, when it is a copy of document; nothing otherwise.
std::optional<TProcessStamp> ReadHeader(std::istream& in, const std::string& document) {
  std::string signature, pidLine, documentLine, blank;
  if (!std::getline(in, signature) || signature != Signature) return std::nullopt;
  if (!std::getline(in, pidLine) || pidLine.rfind("pid ", 0) != 0) return std::nullopt;
  if (!std::getline(in, documentLine) || documentLine.rfind("document ", 0) != 0) return std::nullopt;
  if (!std::getline(in, blank) || !blank.empty()) return std::nullopt;
  if (documentLine.substr(9) != document) return std::nullopt;
  TProcessStamp stamp;
  // "pid N", then "start T" and "boot B" from newer designers; a value that
  // cannot be read counts as unknown, so a damaged line still offers the copy.
  std::istringstream writer(pidLine.substr(4));
  std::string pid, key, value;
  writer >> pid;
  if (const auto number = Number(pid); number && *number <= 0x7fffffffu) stamp.Pid = long(*number);
  while (writer >> key >> value) {
    if (key == "start")
      stamp.Started = Number(value);
    else if (key == "boot")
      stamp.Boot = value;
  }
  return stamp;
}

}  // namespace

std::optional<TRecoveredCopy> TRecoveryFile::Read() const {
  std::string text;
  try {
    text = ReadFormFile(FPath);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::istringstream in(text);
  std::optional<TProcessStamp> writer = ReadHeader(in, FDocument);
  if (!writer) return std::nullopt;
  const auto start = in.tellg();
  if (start < 0) return std::nullopt;
  TRecoveredCopy copy;
  copy.Writer = std::move(*writer);
  copy.Text = text.substr(static_cast<std::size_t>(start));
  std::error_code ec;
  copy.Written = std::filesystem::last_write_time(FPath, ec);
  return copy;
}

std::optional<TProcessStamp> TRecoveryFile::Writer() const {
  // Refused as Read refuses it, without reading the form text.
  std::error_code ec;
  if (std::filesystem::is_directory(FPath, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(FPath, ec);
  if (ec || size > MaxFormTextBytes) return std::nullopt;
  std::ifstream in(FPath, std::ios::binary);
  if (!in) return std::nullopt;
  return ReadHeader(in, FDocument);
}

void TRecoveryFile::Remove() const {
  std::error_code ignored;
  std::filesystem::remove(FPath, ignored);
}

std::string TRecoveryFile::SetAside() const {
  for (int n = 1; n <= 1000; ++n) {
    const std::string aside = FPath + ".unrestored-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(FPath, aside, ec);
    return ec ? std::string() : aside;
  }
  return std::string();
}

TCopyWriter FindWriter(const TProcessStamp& writer, const TProcessTable& processes) {
  if (writer.Pid <= 0) return TCopyWriter::Gone;
  const TProcessStamp self = processes.Self();
  // Written before a reboot: whatever runs under its id now is another process.
  if (!writer.Boot.empty() && !self.Boot.empty() && writer.Boot != self.Boot) return TCopyWriter::Gone;
  if (writer.Pid == self.Pid) return writer.Started == self.Started ? TCopyWriter::This : TCopyWriter::Gone;
  const std::optional<TRunningProcess> running = processes.Find(writer.Pid);
  if (!running) return TCopyWriter::Gone;
  // Unknown start times cannot tell it apart: it may be the writer.
  if (writer.Started)
    return !running->Started || *running->Started == *writer.Started ? TCopyWriter::Running : TCopyWriter::Gone;
  // An older designer named itself by its id alone: a process of another
  // name has that id now.
  return running->Name.empty() || running->Name.starts_with(DesignerProcessName) ? TCopyWriter::Running
                                                                                 : TCopyWriter::Gone;
}

TRecoveryOffer DecideRecovery(const std::optional<TRecoveredCopy>& copy, std::string_view documentText,
                              const TProcessTable& processes) {
  if (!copy) return TRecoveryOffer::None;
  switch (FindWriter(copy->Writer, processes)) {
    case TCopyWriter::Running:
      return TRecoveryOffer::InUse;
    case TCopyWriter::This:
      return TRecoveryOffer::None;  // changes this designer made, since saved or discarded
    case TCopyWriter::Gone:
      break;
  }
  return copy->Text == documentText ? TRecoveryOffer::None : TRecoveryOffer::Offer;
}

TRecoveryKeeper::TRecoveryKeeper(std::string folder, const TProcessTable& processes)
    : FFolder(std::move(folder)), FProcesses(processes) {}

std::optional<TRecoveryFile> TRecoveryKeeper::FileFor(const TDesignDocument& document) const {
  if (document.IsNew()) return std::nullopt;
  return TRecoveryFile(document.FileName(), FFolder);
}

std::optional<TCopyWriter> TRecoveryKeeper::WriterThere() const {
  if (!FFile) return std::nullopt;
  const std::optional<TProcessStamp> writer = FFile->Writer();
  if (!writer) return std::nullopt;
  return FindWriter(*writer, FProcesses);
}

void TRecoveryKeeper::RemoveMine() {
  if (!FFile) return;
  const TRecoveryFile::TLock lock = FFile->Lock();
  if (WriterThere() == TCopyWriter::This) FFile->Remove();
}

bool TRecoveryKeeper::StillOffered() const {
  const std::optional<TRecoveredCopy> there = FFile->Read();
  return there && FOpened.Copy && there->Writer == FOpened.Copy->Writer && there->Text == FOpened.Copy->Text;
}

const TRecoveryKeeper::TOpened& TRecoveryKeeper::Open(const TDesignDocument& document) {
  RemoveMine();
  FFile = FileFor(document);
  FOpened = TOpened();
  if (!FFile) return FOpened;
  const TRecoveryFile::TLock lock = FFile->Lock();
  std::optional<TRecoveredCopy> copy = FFile->Read();
  std::string text;
  try {
    text = WriteComponent(document.Form());
  } catch (const std::exception&) {
    // Not the text of any copy: a copy left behind is offered.
  }
  FOpened.Offer = DecideRecovery(copy, text, FProcesses);
  if (FOpened.Offer == TRecoveryOffer::None) {
    if (copy) FFile->Remove();  // this designer's own, or the same as the document
    return FOpened;
  }
  if (!document.FileName().empty()) {
    std::error_code ec;
    const auto changed = std::filesystem::last_write_time(document.FileName(), ec);
    FOpened.DocumentNewer = !ec && changed > copy->Written;
  }
  FOpened.Copy = std::move(copy);
  return FOpened;
}

void TRecoveryKeeper::Decline() {
  if (FFile && FOpened.Offer == TRecoveryOffer::Offer) {
    // Another designer may have answered first and written its own since.
    const TRecoveryFile::TLock lock = FFile->Lock();
    if (StillOffered()) FFile->Remove();
  }
  FOpened = TOpened();
}

void TRecoveryKeeper::Restore(const std::string& text) {
  if (!FFile) return;
  const TRecoveryFile::TLock lock = FFile->Lock();
  const std::optional<TCopyWriter> writer = WriterThere();
  if (writer && *writer != TCopyWriter::This && !StillOffered()) {
    FOpened = TOpened();
    throw EDesignError("no recovery copy kept: another designer keeps the one of this form now");
  }
  FFile->Write(text, FProcesses.Self());
  FOpened = TOpened();
}

std::string TRecoveryKeeper::SetAside() {
  std::string aside;
  if (FFile && FOpened.Offer == TRecoveryOffer::Offer) {
    const TRecoveryFile::TLock lock = FFile->Lock();
    if (StillOffered()) aside = FFile->SetAside();
  }
  FOpened = TOpened();
  return aside;
}

bool TRecoveryKeeper::Keep(const TDesignDocument& document) {
  if (!FFile) return true;
  const std::string text = WriteComponent(document.Form());
  return Keep(text, document.Modified(text));
}

bool TRecoveryKeeper::Keep(const std::string& text, bool modified) {
  if (!FFile) return true;
  if (!modified) {
    RemoveMine();
    return true;
  }
  // Only over nothing, over this designer's own copy, or over one that
  // cannot be read: never over a copy another designer keeps or left. The
  // lock makes the look and the write one step for every designer.
  const TRecoveryFile::TLock lock = FFile->Lock();
  const std::optional<TCopyWriter> writer = WriterThere();
  if (writer && *writer != TCopyWriter::This) return false;
  FFile->Write(text, FProcesses.Self());
  return true;
}

void TRecoveryKeeper::Saved(const TDesignDocument& document) {
  RemoveMine();
  std::optional<TRecoveryFile> file = FileFor(document);
  if (file && FFile && file->Path() == FFile->Path()) return;
  FFile = std::move(file);
  FOpened = TOpened();
}

void TRecoveryKeeper::Forget() { RemoveMine(); }

std::string WithFormExtension(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  const std::filesystem::path p(path);
  if (p.has_extension() || p.filename().string().back() == '.') return path;
  return path + ".txt";
}

}  // namespace kelhead

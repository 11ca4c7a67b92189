/*
 * Keeps one recovery copy per document, in a folder chosen from the environment. TRecoveryFile
 * makes the document path absolute and hashes it into the copy's file name. Write replaces that
 * file through a temporary named after this process and then a rename. Read accepts the copy only
 * when its four-line header names this document and the process that wrote it is gone; Remove
 * deletes it. Write and Read share only the layout: signature line, pid line, document line, blank
 * line, then the form text.
 */
#include "Recovery.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesignDocument.h"

namespace {

constexpr const char* Signature = "kelhead-designer recovery copy";

// Byte-wise 64-bit FNV-1a: each byte is xored in, then the hash is multiplied; the same absolute
// path always yields the same file name, so a later start finds the copy.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// An empty path (the built-in layout) stays empty, and a path that cannot be made absolute is used
// as given; lexically_normal makes "a/./b" and "a/b" hash alike.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

bool Running(long pid) {
  if (pid <= 0 || pid == long(::getpid())) return false;
  // Signal 0 only probes: success, or EPERM (the process exists but belongs to someone else),
  // means the pid is alive; this process's own pid counts as not running.
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string RecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::filesystem::path base;
  // Only an absolute XDG_STATE_HOME is used; an empty or relative one falls through to HOME, then
  // to the temporary folder.
  if (state && *state == '/') base = state;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/state";
  else base = std::filesystem::temp_directory_path();
  return (base / "kelhead-designer" / "recovery").string();
}

TRecoveryFile::TRecoveryFile(const std::string& documentPath, const std::string& folder)
    : FDocument(Absolute(documentPath)) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.txt", static_cast<unsigned long long>(Fnv1a(FDocument)));
  FPath = (std::filesystem::path(folder) / name).string();
}

void TRecoveryFile::Write(const std::string& formText) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(FPath).parent_path(), ec);
  if (ec) throw EDesignError("cannot write the recovery copy " + FPath + ": " + ec.message());
  // The pid suffix keeps two designers writing the same copy from sharing one temporary file.
  const std::string temporary = FPath + ".writing-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Signature << "\npid " << ::getpid() << "\ndocument " << FDocument << "\n\n" << formText;
    // Closing flushes, so checking the stream after close also catches failures while flushing.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      throw EDesignError("cannot write the recovery copy " + FPath);
    }
  }
  std::filesystem::rename(temporary, FPath, ec);
  if (ec) {
    // The message is kept before remove reuses ec.
    const std::string reason = ec.message();
    std::filesystem::remove(temporary, ec);
    throw EDesignError("cannot write the recovery copy " + FPath + ": " + reason);
  }
}

std::optional<TRecoveredCopy> TRecoveryFile::Read() const {
  std::string text;
  try {
    text = ReadFormFile(FPath);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::istringstream in(text);
  std::string signature, pidLine, documentLine, blank;
  if (!std::getline(in, signature) || signature != Signature) return std::nullopt;
  if (!std::getline(in, pidLine) || pidLine.rfind("pid ", 0) != 0) return std::nullopt;
  if (!std::getline(in, documentLine) || documentLine.rfind("document ", 0) != 0) return std::nullopt;
  if (!std::getline(in, blank) || !blank.empty()) return std::nullopt;
  // substr(9) drops "document ", so a hash collision between two paths still yields nothing.
  if (documentLine.substr(9) != FDocument) return std::nullopt;
  TRecoveredCopy copy;
  // A pid field that is not a number reads as 0, which Running treats as not running.
  copy.Pid = std::strtol(pidLine.c_str() + 4, nullptr, 10);
  if (Running(copy.Pid)) return std::nullopt;
  // After the four header lines, tellg is where the form text starts; it is -1 when the stream has
  // failed.
  const auto start = in.tellg();
  if (start < 0) return std::nullopt;
  copy.Text = text.substr(static_cast<std::size_t>(start));
  return copy;
}

void TRecoveryFile::Remove() const {
  std::error_code ignored;
  std::filesystem::remove(FPath, ignored);
}

std::string WithFormExtension(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  const std::filesystem::path p(path);
  if (p.has_extension() || p.filename().string().back() == '.') return path;
  return path + ".txt";
}

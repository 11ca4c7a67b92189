/*
 * Reads a named file whole in binary, after refusing directories, paths whose size cannot be read
 * and files over MaxFormTextBytes, each as EFormFileError.
 */
#include "FormFile.h"

#include <kelhead/stored/FormText.h>

#include "CommandLine.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelhead {

std::string ReadStoredFormFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw EFormFileError("cannot read " + path + ": it is a directory");
  // A missing file shows up here through ec; size is checked before reading, so an oversized file
  // is never loaded.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw EFormFileError("cannot read " + path + ": " + ec.message());
  if (size > MaxFormTextBytes) throw EFormFileError(path + " is too large for a stored form");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFormFileError("cannot read " + path + ": " + SystemReason());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFormFileError("cannot read " + path + ": " + SystemReason());
  return text;
}

}  // namespace kelhead

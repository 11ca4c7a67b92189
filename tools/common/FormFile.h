#pragma once
// Reading a stored form file the user named, as the programs share it.

#include <stdexcept>
#include <string>

namespace kelhead {

// A file that could not be read; what() names it and gives the system's reason.
class EFormFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole file; EFormFileError when it cannot be read or is larger than
// any stored form may be.
std::string ReadStoredFormFile(const std::string& path);

}  // namespace kelhead

#pragma once
// Reads a whole file people point the programs at (a script, a tuning file, the prefs), up
// to a size no such file ever needs, so that /dev/zero or a huge file by mistake costs one
// message instead of all the memory. Directories and unreadable files are named as such.

#include <cstddef>
#include <string>

namespace engine {

struct FileTextResult {
  std::string text;
  // Empty when the file was read; else what went wrong, without the path ("is a directory").
  std::string error;
  int errorNumber = 0;  // the system's, when it refused
  bool tooLarge = false;
  [[nodiscard]] bool ok() const { return error.empty(); }
};

class FileText {
 public:
  [[nodiscard]] static FileTextResult Read(const std::string& path, std::size_t maxBytes);
  // "64 KiB", "1 MiB": a cap as people read it.
  [[nodiscard]] static std::string Size(std::size_t bytes);
};

}  // namespace engine

#pragma once
// The file operations behind FilePrefs, each reporting the system's own error number so
// that messages name the real cause.
//
// A save writes a temporary file whose name is unique to the process and the write
// ("prefs.txt.tmp.PID.N"), syncs it and renames it over the file: two games on one folder
// never write into the same temporary file, and a reader always finds a whole file, old or
// new. A damaged file is kept aside under the first free numbered name, never replacing an
// earlier kept copy.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct KeptAside {
  std::filesystem::path copy;  // where the file now is; empty when it could not be moved
  std::string error;           // why not
};

class PrefsDisk {
 public:
  static constexpr int kMaxKeptCopies = 99;
  // A temporary file this old belongs to a write that will never finish.
  static constexpr int kStaleTempSeconds = 600;

  // 0 on success, else the errno of the step that failed.
  [[nodiscard]] static int WriteAtomically(const std::filesystem::path& file, std::string_view text, mode_t mode);
  // Moves `file` to FILE.damaged-1, -2, ... (the first name not taken).
  [[nodiscard]] static KeptAside KeepAside(const std::filesystem::path& file);
  // Removes temporary files of writes that can no longer finish: their process is gone, or
  // they are older than kStaleTempSeconds. Others may belong to a game running right now.
  static void RemoveStaleTemps(const std::filesystem::path& file);
  [[nodiscard]] static std::filesystem::path TempName(const std::filesystem::path& file, pid_t pid, unsigned serial);
};

}  // namespace engine

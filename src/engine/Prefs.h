#pragma once
// The persisted integer store. `FilePrefs` keeps a small text file in the user's data
// directory and rewrites it atomically on every change (PrefsDisk), so a crash or a second
// game on the same folder leaves either the old or the new file. `MemoryPrefs` keeps
// everything in memory.
//
// On loading, every good line is kept; a file with bad lines is first moved aside under a
// numbered name (one warning names the lines), then saved again without them. A file that
// cannot be moved aside is never overwritten: the settings then last only this run, and the
// warning says so. A directory, a device or a broken symlink in the file's place is named as
// such and left alone; a symlink to a good file is followed, and saves go to its target.
// Saving that fails (a read-only or full disk) warns once per run, with the system's reason.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/PrefsText.h"

namespace engine {

class Prefs {
 public:
  virtual ~Prefs() = default;

  [[nodiscard]] bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  // Stores and persists; false when the key is not a valid name or the write failed.
  bool SetInt(std::string_view key, int value);
  bool DeleteKey(std::string_view key);
  [[nodiscard]] const PrefsValues& values() const { return values_; }

  // Keys are short names: letters, digits, '_', '.', '-'.
  [[nodiscard]] static bool IsValidKey(std::string_view key);

 protected:
  virtual bool Persist() = 0;
  PrefsValues values_;
};

class MemoryPrefs final : public Prefs {
 protected:
  bool Persist() override { return true; }
};

class FilePrefs final : public Prefs {
 public:
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  explicit FilePrefs(std::filesystem::path file);

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  // False when changes are kept in memory only (see above).
  [[nodiscard]] bool saving() const { return saving_; }

 protected:
  bool Persist() override;

 private:
  void Load();
  // The file to read and write, following a symlink; false (warned) when there is none.
  bool FindTarget();
  void ReadTarget();
  void KeepDamaged(const PrefsReading& reading, const std::string& why);
  void StopSaving(const std::string& warning);
  std::filesystem::path file_;
  std::filesystem::path target_;  // file_, or where its symlink leads
  mode_t mode_ = 0644;
  bool saving_ = true;
  bool warnedSave_ = false;
};

}  // namespace engine

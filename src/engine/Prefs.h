#pragma once
// The persisted integer store. `FilePrefs` keeps a small text file in the user's data
// directory and rewrites it atomically on every change (temporary file, fsync, rename), so
// a crash leaves either the old or the new file. A damaged file is moved aside, defaults are
// used and one warning is logged. `MemoryPrefs` keeps everything in memory.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  virtual ~Prefs() = default;

  [[nodiscard]] bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  // Stores and persists; false when the key is not a valid name or the write failed.
  bool SetInt(std::string_view key, int value);
  bool DeleteKey(std::string_view key);
  [[nodiscard]] const std::map<std::string, int, std::less<>>& values() const { return values_; }

  // Keys are short names: letters, digits, '_', '.', '-'.
  [[nodiscard]] static bool IsValidKey(std::string_view key);

 protected:
  virtual bool Persist() = 0;
  std::map<std::string, int, std::less<>> values_;
};

class MemoryPrefs final : public Prefs {
 protected:
  bool Persist() override { return true; }
};

class FilePrefs final : public Prefs {
 public:
  explicit FilePrefs(std::filesystem::path file);

  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  // Parses the text of a prefs file; false (and `out` untouched) if any line is damaged.
  [[nodiscard]] static bool Parse(std::string_view text, std::map<std::string, int, std::less<>>& out);
  [[nodiscard]] static std::string Serialize(const std::map<std::string, int, std::less<>>& values);

 protected:
  bool Persist() override;

 private:
  void Load();
  std::filesystem::path file_;
};

}  // namespace engine

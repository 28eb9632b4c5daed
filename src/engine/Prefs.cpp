#include "engine/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "# cubiklo prefs 1";

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : defaultValue;
}

bool Prefs::SetInt(std::string_view key, int value) {
  if (!IsValidKey(key)) {
    LogWarning("prefs: refusing to store an invalid key");
    return false;
  }
  const auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return true;
  values_[std::string(key)] = value;
  return Persist();
}

bool Prefs::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return true;
  values_.erase(it);
  return Persist();
}

bool Prefs::IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (const char ch : key) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                    ch == '.' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

FilePrefs::FilePrefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

bool FilePrefs::Parse(std::string_view text, std::map<std::string, int, std::less<>>& out) {
  std::map<std::string, int, std::less<>> parsed;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A file cut short by a crash has no final newline: treat it as damaged.
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kHeader) return false;
      first = false;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = line.substr(0, eq);
    const std::string_view number = line.substr(eq + 1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc{} || ptr != number.data() + number.size() || number.empty()) return false;
    if (!IsValidKey(key) || parsed.contains(key)) return false;
    parsed.emplace(std::string(key), value);
  }
  if (first) return false;  // not even a header
  out = std::move(parsed);
  return true;
}

std::string FilePrefs::Serialize(const std::map<std::string, int, std::less<>>& values) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : values) {
    text += key;
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  return text;
}

void FilePrefs::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (Parse(buffer.str(), values_)) return;

  // Keep the damaged file for whoever wants to look at it, and start from defaults.
  std::filesystem::path aside = file_;
  aside += ".damaged";
  std::filesystem::rename(file_, aside, ec);
  values_.clear();
  LogWarning("prefs: " + file_.string() + " is damaged; kept it as " + aside.string() + " and using defaults");
}

bool FilePrefs::Persist() {
  std::error_code ec;
  const std::filesystem::path dir = file_.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::filesystem::path temp = file_;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogWarning("prefs: cannot write " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, Serialize(values_)) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), file_.c_str()) != 0) {
    LogWarning("prefs: cannot save " + file_.string() + ": " + std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace engine

/*
 * Replaces and moves files so that a crash part-way leaves nothing half-written under the real
 * name. WriteAtomically fills a temporary file beside the target and renames it over; KeepAside
 * renames a bad file to a free name instead. RemoveStaleTemps clears what interrupted writes left
 * behind, reading the owner from the name that TempName built. Failures to sync a directory or to
 * clean up are dropped.
 */
#include "engine/PrefsDisk.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace engine {
namespace {

// TempName builds names with this and RemoveStaleTemps finds them by it, so both must share it.
constexpr std::string_view kTempInfix = ".tmp.";

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // One call may take only part of the data: of 100 bytes it may accept 60, and the next round
    // sends the other 40.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void SyncDirectory(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which stands for the current directory.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Renames without ever replacing what is at `to`; the errno, or 0.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link fails just as well when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// The process id in a temporary name, or 0 when the name is of some other shape.
pid_t TempOwner(std::string_view suffix) {
  // For "4242.0" the digits before the dot give 4242; "42x.0" gives 0, since parsing stops at the
  // x.
  const std::size_t dot = suffix.find('.');
  if (dot == std::string_view::npos) return 0;
  pid_t pid = 0;
  const auto [ptr, ec] = std::from_chars(suffix.data(), suffix.data() + dot, pid);
  return ec == std::errc{} && ptr == suffix.data() + dot ? pid : 0;
}

// Signal 0 only asks whether the process exists; a refusal for lack of rights means it does, so
// only ESRCH counts. This process's own id counts as gone, so cleaning up must not overlap a write
// in the same process.
bool OwnerGone(pid_t pid) { return pid <= 0 || pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

bool OlderThan(const std::filesystem::path& path, std::chrono::seconds age) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  return !ec && std::filesystem::file_time_type::clock::now() - written > age;
}

}  // namespace

std::filesystem::path PrefsDisk::TempName(const std::filesystem::path& file, pid_t pid, unsigned serial) {
  std::filesystem::path temp = file;
  temp += std::string(kTempInfix) + std::to_string(pid) + "." + std::to_string(serial);
  return temp;
}

int PrefsDisk::WriteAtomically(const std::filesystem::path& file, std::string_view text, mode_t mode) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path temp = TempName(file, ::getpid(), serial++);
  // O_EXCL refuses a name that exists, so a file left by another write is not opened.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  int error = WriteAll(fd, text);
  // Synced before the rename: otherwise a power cut could leave the real name on data that never
  // reached the disk.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return error;
  }
  SyncDirectory(file.parent_path());
  return 0;
}

KeptAside PrefsDisk::KeepAside(const std::filesystem::path& file) {
  KeptAside result;
  for (int n = 1; n <= kMaxKeptCopies; ++n) {
    std::filesystem::path copy = file;
    copy += ".damaged-" + std::to_string(n);
    const int error = RenameNoReplace(file, copy);
    if (error == 0) {
      SyncDirectory(file.parent_path());
      result.copy = std::move(copy);
      return result;
    }
    // Only a taken name is worth trying the next number; any other error ends the search.
    if (error != EEXIST && error != ENOTEMPTY) {
      result.error = std::strerror(error);
      return result;
    }
  }
  result.error =
      "the names " + file.filename().string() + ".damaged-1 to -" + std::to_string(kMaxKeptCopies) + " are all taken";
  return result;
}

void PrefsDisk::RemoveStaleTemps(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTempInfix);
  const std::string legacy = file.filename().string() + ".tmp";
  std::error_code ec;
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name.rfind(prefix, 0) == 0;
    if (!ours && name != legacy) continue;
    // The plain ".tmp" name carries no process id, so only its age can get it removed.
    const pid_t owner = ours ? TempOwner(std::string_view(name).substr(prefix.size())) : 0;
    const bool stale = OlderThan(entry.path(), std::chrono::seconds(kStaleTempSeconds));
    if ((owner != 0 && OwnerGone(owner)) || stale) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace engine

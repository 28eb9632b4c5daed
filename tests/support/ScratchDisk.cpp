/*
 * Runs test code on a private tmpfs that is read-only or full, in one of two ways. OnTroubledDisk
 * forks, sets up the disk in the child and brings the body's message back through a pipe, with
 * exit codes for a setup that failed. TroubledDiskShell builds the same steps as a shell command
 * for the caller to run.
 */
#include "support/ScratchDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace testsupport {
namespace {

constexpr const char* kTmpfsOptions = "size=256k";

// Sends the text in a single write, as the kernel requires for the id maps, and counts a short
// write as failure.
bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Inside the child: a namespace of its own where this user is root.
bool EnterOwnNamespace() {
  // The ids are read before unshare; in the new namespace they stay unmapped until the maps are
  // written.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // An unprivileged process may write gid_map only after setgroups is denied.
  WriteProcFile("/proc/self/setgroups", "deny");
  // For uid 1000 the line is "0 1000 1": root inside stands for that one user outside.
  return WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Writes one file until the disk says it is full.
void Fill(const std::filesystem::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  // Whole blocks go first for speed, until a write no longer succeeds.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // A last partial block, byte by byte.
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// Returns only at end of file, so the caller must first close its own copy of the pipe's write
// end.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Exit codes of the child before it could run the body.
constexpr int kNoNamespace = 90;
constexpr int kNoMount = 91;

}  // namespace

std::optional<std::string> OnTroubledDisk(const std::filesystem::path& folder, DiskTrouble trouble,
                                          const std::function<void(const std::filesystem::path&)>& prepare,
                                          const std::function<std::string()>& body) {
  std::filesystem::create_directories(folder);
  int fds[2] = {-1, -1};
  if (::pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(fds[0]);
    // The child leaves through _exit throughout, so it never runs the parent's exit handlers or
    // flushes copied stdio buffers.
    if (!EnterOwnNamespace()) ::_exit(kNoNamespace);
    if (::mount("cubiklo-test", folder.c_str(), "tmpfs", 0, kTmpfsOptions) != 0) ::_exit(kNoMount);
    // Must come before the remount or the filling, while the disk still takes writes.
    prepare(folder);
    if (trouble == DiskTrouble::ReadOnly) {
      if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(kNoMount);
    } else {
      Fill(folder);
    }
    const std::string failure = body();
    const bool sent = ::write(fds[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  // Drained before waitpid: a message larger than the pipe's buffer would otherwise block the
  // child in write while the parent waits for it.
  const std::string failure = ReadAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A refused namespace or mount, including the read-only remount, becomes nullopt and not a test
  // failure.
  if (WIFEXITED(status) && (WEXITSTATUS(status) == kNoNamespace || WEXITSTATUS(status) == kNoMount)) {
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally: " + failure;
  return failure;
}

std::string TroubledDiskShell(const std::filesystem::path& folder, DiskTrouble trouble, const std::string& prepare,
                              const std::string& command) {
  // Tried once per process, by really mounting a tmpfs in a new namespace; later calls reuse the
  // answer.
  static const bool available =
      std::system("unshare -rm sh -c 'mount -t tmpfs none /tmp 2>/dev/null' >/dev/null 2>&1") == 0;
  if (!available) return {};
  const std::string dir = folder.string();
  std::string script = "mount -t tmpfs -o " + std::string(kTmpfsOptions) + " cubiklo-test " + dir + " && " +
                       (prepare.empty() ? std::string() : "(" + prepare + ") && ");
  // cat ends with an error once the disk is full, so `true` keeps the && chain going to the
  // command.
  script += trouble == DiskTrouble::ReadOnly ? "mount -o remount,ro " + dir
                                             : "{ cat /dev/zero > " + dir + "/filler 2>/dev/null; true; }";
  script += " && " + command;
  std::string quoted = "'";
  // Inside single quotes a quote must close, be escaped and reopen: it's becomes 'it'\''s'.
  for (const char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return "unshare -rm sh -c " + quoted + "'";
}

}  // namespace testsupport

/*
 * Loads a file into a string with POSIX calls, giving up once the text has grown past the cap.
 * Read opens the path, turns directories away and appends chunks until the file ends; the text
 * reaches the result only on success, so a failed read carries a message and no partial content.
 */
#include "engine/FileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time, perhaps after the system had reused its
  // number.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

std::string FileText::Size(std::size_t bytes) {
  // Only exact multiples are scaled, so nothing is rounded: 65536 gives "64 KiB", but 1536 stays
  // "1536 bytes".
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileTextResult FileText::Read(const std::string& path, std::size_t maxBytes) {
  FileTextResult result;
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.errorNumber = errno;
    result.error = "cannot be read: " + Reason(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = "cannot be read: " + Reason(errno);
    return result;
  }
  // Opening a directory for reading succeeds, so it has to be recognised here.
  if (S_ISDIR(info.st_mode)) {
    result.error = "is a directory, not a file";
    return result;
  }
  // Devices and /proc files tell no size: read one byte past the cap to know.
  std::string text;
  char buffer[16384];
  // A file of exactly maxBytes passes: the loop goes round once more and meets the end of the
  // file.
  while (text.size() <= maxBytes) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A signal came before any data did; nothing is lost by trying again.
      if (errno == EINTR) continue;
      result.error = "cannot be read: " + Reason(errno);
      return result;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (text.size() > maxBytes) {
    result.tooLarge = true;
    result.error = "is larger than " + Size(maxBytes) + ", more than such a file ever needs";
    return result;
  }
  result.text = std::move(text);
  return result;
}

}  // namespace engine

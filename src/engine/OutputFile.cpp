/*
 * Wraps a C stream so that one stored message decides the outcome. Opening, writing and closing
 * report to NoteFailure, which keeps the first error; once it is set, Write does nothing and Close
 * returns false. WriteWhole runs the full sequence, while WriteStdout does its own checks.
 */
#include "engine/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "wbe");
  if (file_ == nullptr) NoteFailure(errno);
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void OutputFile::NoteFailure(int error) {
  // A failed call may leave errno at 0, which would read as success, so EIO stands in.
  if (error_.empty()) error_ = path_ + ": " + std::strerror(error != 0 ? error : EIO);
}

bool OutputFile::Write(std::string_view data) {
  if (file_ == nullptr || !error_.empty()) return false;
  if (data.empty()) return true;
  errno = 0;
  if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) {
    NoteFailure(errno);
    return false;
  }
  return true;
}

bool OutputFile::Close() {
  if (file_ == nullptr) return error_.empty();
  errno = 0;
  const bool flushed = std::fflush(file_) == 0;
  // Saved at once, because fclose can overwrite errno.
  const int flushError = errno;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  const int closeError = errno;
  // fclose ends the stream even when it fails; clearing the pointer stops the destructor closing
  // it twice.
  file_ = nullptr;
  if (!flushed) NoteFailure(flushError);
  if (!closed) NoteFailure(closeError);
  return error_.empty();
}

std::string OutputFile::WriteWhole(const std::string& path, std::string_view data) {
  OutputFile file(path);
  // Taken before writing: if the open failed, the path may hold an older file that must not be
  // removed.
  const bool opened = file.ok();
  file.Write(data);
  // Half a file, or an empty one, would pass for the real thing: nothing is better.
  if (!file.Close() && opened) std::remove(path.c_str());
  return file.error();
}

std::string OutputFile::WriteStdout(std::string_view data) {
  errno = 0;
  const bool written = std::fwrite(data.data(), 1, data.size(), stdout) == data.size();
  const int writeError = errno;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed) return {};
  const int error = !written ? writeError : errno;
  return std::string("stdout: ") + std::strerror(error != 0 ? error : EIO);
}

}  // namespace engine

#pragma once
// A file the programs write for people (a trace, a dump, a screenshot): every write, the
// final flush and the close are checked, and the first failure is kept with the system's
// reason, so a full disk or a closed pipe is reported instead of passing for success.

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
 public:
  // Creates or truncates `path`; check ok() before writing.
  explicit OutputFile(std::string path);
  // Closes without reporting: call Close() to know whether the file is whole.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False once anything failed; later writes are dropped.
  bool Write(std::string_view data);
  // Flushes and closes; false if anything failed since the file was opened.
  bool Close();

  [[nodiscard]] bool ok() const { return error_.empty(); }
  // "PATH: reason" for the first failure, or empty.
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const std::string& path() const { return path_; }

  // Writes `data` as the whole file; the error, or empty on success.
  [[nodiscard]] static std::string WriteWhole(const std::string& path, std::string_view data);
  // Writes to the standard output and flushes it; the error ("stdout: reason"), or empty.
  [[nodiscard]] static std::string WriteStdout(std::string_view data);

 private:
  void NoteFailure(int error);
  std::string path_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace engine

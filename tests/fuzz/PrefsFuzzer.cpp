// The prefs file. Parse keeps the good lines and names every bad one; what Serialize writes
// of the good lines parses back to the same values without a problem. FilePrefs given the
// same bytes on disk loads the same values, and for a damaged file keeps it aside with one
// warning line and saves the good settings again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/PrefsText.h"

namespace {

using Values = engine::PrefsValues;

// A folder of this process's own (libFuzzer may run several), removed when the run ends.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() / ("cubiklo-fuzz-prefs-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& Folder() {
  static const ScratchFolder folder;
  return folder.path();
}

engine::PrefsReading CheckParse(std::string_view text) {
  engine::PrefsReading reading = engine::PrefsText::Parse(text);
  for (const std::string& problem : reading.problems) fuzz::RequireOneLine(problem);
  for (const auto& [key, value] : reading.values) fuzz::Require(engine::Prefs::IsValidKey(key), "kept an invalid key");
  const std::string written = engine::PrefsText::Serialize(reading.values);
  const engine::PrefsReading again = engine::PrefsText::Parse(written);
  fuzz::Require(!again.damaged(), "Serialize wrote a file that Parse finds damaged");
  fuzz::Require(again.values == reading.values, "the round trip changed the values");
  fuzz::Require(engine::PrefsText::Serialize(again.values) == written, "Serialize is not stable");
  return reading;
}

void CheckLoad(std::string_view text, const engine::PrefsReading& reading) {
  const std::filesystem::path file = Folder() / "prefs.txt";
  std::filesystem::path aside = file;
  aside += ".damaged-1";
  std::error_code ec;
  std::filesystem::remove(aside, ec);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::vector<std::string> warnings;
  engine::LogSink previous = engine::SetLogSink([&warnings](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  const engine::FilePrefs prefs(file);
  engine::SetLogSink(previous);
  // A file beyond the size cap is not read at all.
  const bool tooLarge = text.size() > engine::FilePrefs::kMaxFileBytes;
  const Values expected = tooLarge ? Values{} : reading.values;
  fuzz::Require(prefs.values() == expected, "FilePrefs loaded other values than Parse");
  if (!tooLarge && !reading.damaged()) {
    fuzz::Require(warnings.empty(), "a good file logged a warning");
    return;
  }
  fuzz::Require(warnings.size() == 1, "a damaged file did not log exactly one warning");
  fuzz::RequireOneLine(warnings.front());
  fuzz::Require(std::filesystem::exists(aside), "a damaged file was not kept aside");
  // The good settings are saved again at once; with none, nothing is written.
  fuzz::Require(std::filesystem::exists(file) == !expected.empty(), "the good settings were not saved again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // An empty file is written on disk but counts as damaged, like any file without a header.
  CheckLoad(text, CheckParse(text));
  return 0;
}

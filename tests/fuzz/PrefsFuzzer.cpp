// The prefs file. Parse either accepts (and then Serialize writes text that parses back to
// the same values) or refuses without touching the output; FilePrefs given the same bytes
// on disk loads the same values, or keeps the file aside with one warning line.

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

namespace {

using Values = std::map<std::string, int, std::less<>>;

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

void CheckParse(std::string_view text, bool& accepted, Values& values) {
  const Values sentinel{{"untouched", 1}};
  values = sentinel;
  accepted = engine::FilePrefs::Parse(text, values);
  if (!accepted) {
    fuzz::Require(values == sentinel, "a refused file changed the output");
    return;
  }
  for (const auto& [key, value] : values) fuzz::Require(engine::Prefs::IsValidKey(key), "accepted an invalid key");
  const std::string written = engine::FilePrefs::Serialize(values);
  Values again;
  fuzz::Require(engine::FilePrefs::Parse(written, again), "Serialize wrote a file that Parse refuses");
  fuzz::Require(again == values, "the round trip changed the values");
  fuzz::Require(engine::FilePrefs::Serialize(again) == written, "Serialize is not stable");
}

void CheckLoad(std::string_view text, bool accepted, const Values& values) {
  const std::filesystem::path file = Folder() / "prefs.txt";
  std::filesystem::path aside = file;
  aside += ".damaged";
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
  if (accepted) {
    fuzz::Require(warnings.empty(), "a good file logged a warning");
    fuzz::Require(prefs.values() == values, "FilePrefs loaded other values than Parse");
    return;
  }
  fuzz::Require(warnings.size() == 1, "a damaged file did not log exactly one warning");
  fuzz::RequireOneLine(warnings.front());
  fuzz::Require(prefs.values().empty(), "a damaged file did not fall back to defaults");
  fuzz::Require(std::filesystem::exists(aside) && !std::filesystem::exists(file), "a damaged file was not kept aside");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool accepted = false;
  Values values;
  CheckParse(text, accepted, values);
  // An empty file is written on disk but counts as damaged, like any file without a header.
  CheckLoad(text, accepted, values);
  return 0;
}

/*
 * Carries a run between a running world, the TOML codec and the disk. Saving captures the world,
 * encodes the result and hands the text to the atomic writer; reading goes the other way and stops
 * at the first step that fails. Failures come back as text instead of exceptions, and an empty
 * string means success. Starting a game touches no file: it parks the run in a world service and
 * loads the Game scene.
 */
#include "game/save/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/FileText.h"
#include "engine/World.h"
#include "game/save/RunRestorer.h"
#include "game/save/SaveCapture.h"
#include "game/save/SaveCodec.h"
#include "game/scenes/Scenes.h"

namespace cubiklo {
namespace {

constexpr mode_t kFileMode = 0644;

std::string Named(const std::filesystem::path& path, const std::string& what) { return path.string() + ": " + what; }

// The file's text, or the error naming it.
engine::FileTextResult ReadText(const std::filesystem::path& path) {
  engine::FileTextResult text = engine::FileText::Read(path.string(), SaveFile::kMaxBytes);
  if (!text.ok()) {
    // Only ENOENT gets its own wording; other failures, such as a refused permission, keep the
    // reader's text behind the path.
    text.error = text.errorNumber == ENOENT ? Named(path, "no saved game there") : Named(path, text.error);
  }
  return text;
}

}  // namespace

std::string SaveFile::Write(engine::World& world, const std::filesystem::path& path,
                            const std::map<std::string, std::int64_t>& host) {
  std::optional<SavedRun> run = SaveCapture::Capture(world);
  // Returning here leaves an earlier save at this path untouched.
  if (!run) return Named(path, "no game in progress to save");
  run->host = host;
  return Write(*run, path);
}

std::string SaveFile::Write(const SavedRun& run, const std::filesystem::path& path) {
  // Checked first because Named would have no path to put before the reason.
  if (path.empty()) return "an empty save file name";
  const int error = engine::PrefsDisk::WriteAtomically(path, SaveCodec::Encode(run), kFileMode);
  return error == 0 ? std::string{} : Named(path, std::strerror(error));
}

LoadedSave SaveFile::Read(const std::filesystem::path& path) {
  LoadedSave loaded;
  const engine::FileTextResult text = ReadText(path);
  if (!text.ok()) {
    loaded.error = text.error;
    return loaded;
  }
  DecodedRun decoded = SaveCodec::Decode(text.text);
  if (!decoded.run) {
    loaded.error = Named(path, "damaged saved game: " + decoded.error);
    return loaded;
  }
  loaded.run = std::move(decoded.run);
  return loaded;
}

LoadedSummary SaveFile::Summary(const std::filesystem::path& path) {
  LoadedSummary loaded;
  const engine::FileTextResult text = ReadText(path);
  if (!text.ok()) {
    loaded.error = text.error;
    return loaded;
  }
  std::string error;
  loaded.summary = SaveCodec::DecodeSummary(text.text, error);
  if (!loaded.summary) loaded.error = Named(path, "damaged saved game: " + error);
  return loaded;
}

std::string SaveFile::Remove(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error_code, removing a missing file returns false but leaves ec clear, so it counts as
  // success.
  std::filesystem::remove(path, ec);
  return ec ? Named(path, ec.message()) : std::string{};
}

engine::KeptAside SaveFile::KeepAside(const std::filesystem::path& path) { return engine::PrefsDisk::KeepAside(path); }

void SaveFile::StartGame(engine::World& world, SavedRun run, std::function<void()> onReady, bool now) {
  // The run must be in the slot before either load call, since LoadSceneNow loads the scene at
  // once.
  world.Service<SavedRunSlot>().Put(std::move(run), std::move(onReady));
  if (now) {
    world.LoadSceneNow(kGameSceneIndex);
  } else {
    world.LoadScene(kGameSceneIndex);
  }
}

}  // namespace cubiklo

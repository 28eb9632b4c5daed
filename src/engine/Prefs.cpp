/*
 * Holds integer settings in a map and saves the whole map after a change. Prefs checks keys and
 * edits the map, then calls Persist; FilePrefs loads the map at construction and writes it out.
 * Loading first settles which file is really meant, then clears stale temporaries, then reads and
 * parses. Trouble that makes saving unwise clears `saving_`, after which changes still work in
 * memory but Persist returns false. Damaged content is set aside before anything overwrites it.
 */
#include "engine/Prefs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/FileText.h"
#include "engine/Log.h"
#include "engine/PrefsDisk.h"

namespace engine {

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : defaultValue;
}

// False means either a refused key or a failed save; in the second case the new value still stays
// in the map for this run.
bool Prefs::SetInt(std::string_view key, int value) {
  if (!IsValidKey(key)) {
    LogWarning("prefs: refusing to store an invalid key");
    return false;
  }
  const auto it = values_.find(key);
  // An unchanged value costs no disk write.
  if (it != values_.end() && it->second == value) return true;
  values_[std::string(key)] = value;
  return Persist();
}

bool Prefs::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Deleting an absent key counts as success and writes nothing.
  if (it == values_.end()) return true;
  values_.erase(it);
  return Persist();
}

bool Prefs::IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (const char ch : key) {
    // Explicit ASCII ranges keep the answer independent of the locale.
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                    ch == '.' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

FilePrefs::FilePrefs(std::filesystem::path file) : file_(std::move(file)), target_(file_) { Load(); }

void FilePrefs::StopSaving(const std::string& warning) {
  saving_ = false;
  LogWarning(warning);
}

// The order matters: FindTarget may change `target_`, and both the clean-up and the reading work
// on that path. If it fails, the map stays empty and the file is not touched.
void FilePrefs::Load() {
  if (!FindTarget()) return;
  PrefsDisk::RemoveStaleTemps(target_);
  ReadTarget();
}

bool FilePrefs::FindTarget() {
  const std::string name = file_.string();
  constexpr std::string_view kInMemory = "; settings last only this run";
  struct stat info {};
  // lstat describes a link itself, where stat would follow it and hide that there is one.
  if (::lstat(file_.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;  // a first run: the first save makes the file
    StopSaving("prefs: cannot look at " + name + ": " + std::strerror(errno) + std::string(kInMemory));
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    std::error_code ec;
    // canonical needs the whole path to exist, so a dangling link or a loop of links ends in `ec`.
    const std::filesystem::path resolved = std::filesystem::canonical(file_, ec);
    if (ec) {
      StopSaving("prefs: " + name + " is a symlink that leads nowhere (" + ec.message() + ")" + std::string(kInMemory));
      return false;
    }
    // From here on reading, setting aside and saving act on the file behind the link, not on the
    // link.
    target_ = resolved;
    if (::stat(target_.c_str(), &info) != 0) {
      StopSaving("prefs: cannot look at " + target_.string() + ": " + std::strerror(errno) + std::string(kInMemory));
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      StopSaving("prefs: " + name + " is a symlink to " + (S_ISDIR(info.st_mode) ? "the directory " : "") +
                 target_.string() + ", not to a settings file" + std::string(kInMemory));
      return false;
    }
  } else if (S_ISDIR(info.st_mode)) {
    StopSaving("prefs: " + name + " is a directory, not a settings file" + std::string(kInMemory));
    return false;
  } else if (!S_ISREG(info.st_mode)) {
    StopSaving("prefs: " + name + " is a device, pipe or socket, not a settings file" + std::string(kInMemory));
    return false;
  }
  // Keeps the permission bits without the file type, so 0100640 becomes 0640; Persist passes them
  // to every write.
  mode_ = info.st_mode & 0777;
  return true;
}

void FilePrefs::ReadTarget() {
  const FileTextResult read = FileText::Read(target_.string(), kMaxFileBytes);
  // An oversized file is not a read failure here: it goes on as damaged with no values, so it is
  // set aside instead of ending saving.
  if (!read.ok() && !read.tooLarge) {
    // No file when it was opened (a first run, or another game moved a damaged one aside),
    // whatever is there by now: a save will replace it whole.
    if (read.errorNumber == ENOENT) return;
    StopSaving("prefs: " + target_.string() + " " + read.error + "; settings last only this run");
    return;
  }
  PrefsReading reading;
  if (read.tooLarge) {
    reading.problems.push_back("it " + read.error);
  } else {
    reading = PrefsText::Parse(read.text);
  }
  if (!reading.damaged()) {
    values_ = std::move(reading.values);
    return;
  }
  KeepDamaged(reading, reading.Summary());
}

void FilePrefs::KeepDamaged(const PrefsReading& reading, const std::string& why) {
  // Adopted before the copy is attempted, so the readable settings serve this run even if setting
  // the file aside fails.
  values_ = reading.values;
  const std::string name = target_.string();
  const std::string what = values_.empty() ? " is damaged (" + why + ")" : " has damaged lines (" + why + ")";
  const KeptAside kept = PrefsDisk::KeepAside(target_);
  if (kept.copy.empty()) {
    // Saving now would destroy the only copy of whatever the player had.
    StopSaving("prefs: " + name + what + " and could not be kept aside (" + kept.error +
               "): it is left as it is, and settings changed now last only this run");
    return;
  }
  if (values_.empty()) {
    // With nothing recovered there is nothing to save yet; the next change writes the file.
    LogWarning("prefs: " + name + what + "; kept it as " + kept.copy.string() + " and using defaults");
    return;
  }
  LogWarning("prefs: " + name + what + "; kept it as " + kept.copy.string() + ", kept its " +
             std::to_string(values_.size()) + " good settings and using defaults for the rest");
  // The good settings are on disk again at once, not only after the next change.
  Persist();
}

bool FilePrefs::Persist() {
  if (!saving_) return false;
  std::error_code ec;
  const std::filesystem::path dir = target_.parent_path();
  // A bare file name has no parent to create. An existing directory is no error, and a real one
  // skips the write and is reported below.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  const int error = ec ? ec.value() : PrefsDisk::WriteAtomically(target_, PrefsText::Serialize(values_), mode_);
  if (error == 0) return true;
  // A read-only or full disk fails every save: once is enough to know.
  if (!warnedSave_) {
    // Only the warning is limited to once: `saving_` stays true, so later changes try again and
    // can succeed.
    warnedSave_ = true;
    LogWarning("prefs: cannot save " + target_.string() + ": " + std::strerror(error) +
               "; changes made in this run may not be kept");
  }
  return false;
}

}  // namespace engine

/*
 * Checks an address and passes it to a launcher, by default SDL's. Open refuses whatever IsAllowed
 * rejects before the launcher sees it, and logs the outcome in each case.
 */
#include "desktop/app/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/Log.h"

namespace cubiklo::desktop {
namespace {

constexpr std::string_view kScheme = "https://";

bool SchemeMatches(std::string_view url) {
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kScheme[i]) return false;
  }
  return true;
}

// A refused address may hold anything; the log line must stay one line.
std::string Printable(std::string_view url) {
  std::string out(url.substr(0, 200));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

SdlUrlOpener::SdlUrlOpener(Launcher launcher) : launcher_(std::move(launcher)) {
  if (!launcher_) launcher_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
}

bool SdlUrlOpener::IsAllowed(std::string_view url) {
  if (!SchemeMatches(url)) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const std::size_t hostEnd = rest.find_first_of("/?#");
  if (rest.substr(0, hostEnd).empty()) return false;
  for (const char c : url) {
    // The cast matters where char is signed: bytes of 0x80 and up would turn negative and be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool SdlUrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    engine::LogWarning("url: refused to open '" + Printable(url) + "': only https:// addresses are opened");
    return false;
  }
  if (launcher_(url) != 0) {
    engine::LogWarning("url: could not open " + url + ": " + SDL_GetError());
    return false;
  }
  engine::LogInfo("url: opened " + url);
  return true;
}

}  // namespace cubiklo::desktop

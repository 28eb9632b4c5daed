#pragma once
// Opens web addresses in the player's browser. Only https:// addresses are let through:
// the game links to web pages only, and anything else (file:, javascript:, a local
// program) has no business being started from a button.

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"

namespace cubiklo::desktop {

class SdlUrlOpener final : public engine::UrlOpener {
 public:
  // Hands an address to the system; 0 on success, as SDL_OpenURL.
  using Launcher = std::function<int(const std::string& url)>;

  // Without a launcher, SDL_OpenURL.
  explicit SdlUrlOpener(Launcher launcher = {});

  bool Open(const std::string& url) override;

  // An https:// address with a host and no spaces or control characters.
  [[nodiscard]] static bool IsAllowed(std::string_view url);

 private:
  Launcher launcher_;
};

}  // namespace cubiklo::desktop

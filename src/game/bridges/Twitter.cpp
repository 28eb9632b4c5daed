#include "game/bridges/Twitter.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "game/core/GameMetaManager.h"
#include "game/core/TimeManager.h"

namespace cubiklo {
namespace {

// The 25 printable characters that a query value may not carry as they are.
constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
static_assert(kReserved.size() == 25);

}  // namespace

void Twitter::ShareToTW() {
  // The share button lives on the game-over screen of a game; without one there is no result.
  if (GameMetaManager::Instance() == nullptr) {
    engine::LogWarning("Twitter: no game to share the result of");
    return;
  }
  const int level = GameMetaManager::Office().CurrentSize();
  const int days = GameMetaManager::Time().DaysPassed();
  world().Service<engine::Platform>().urls().Open(std::string(TWITTER_ADDRESS) +
                                                  "?text=" + EscapeURL(Message(level, days)));
}

std::string Twitter::Message(int level, int days) const {
  const std::string result =
      "I have reached the level " + std::to_string(level) + " in " + std::to_string(days) + " days. Can you beat me? ";
  return result + "\n" + descriptionParam + "\nGet the Game:\n" + appStoreLink + " " + hashtag;
}

std::string Twitter::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      escaped += '+';
    } else if (byte >= 33 && byte <= 126 && kReserved.find(c) == std::string_view::npos) {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    }
  }
  return escaped;
}

}  // namespace cubiklo

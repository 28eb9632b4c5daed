#pragma once
// Shares the result of a finished game on Twitter: composes a short English message with the
// office size reached and the days survived, escapes it and opens the tweet-intent address
// in the system's browser or Twitter application. Nothing comes back.

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace cubiklo {

class Twitter : public engine::Component {
 public:
  static constexpr const char* TWITTER_ADDRESS = "https://twitter.com/intent/tweet";
  // The message is written in this language; the share address does not carry it.
  static constexpr const char* TWEET_LANGUAGE = "en";

  // A line between the result and the link; nothing in the game sets it.
  static inline std::string descriptionParam;

  // Set in the scene.
  std::string hashtag = "#GooglePlay #indiegame #SDL2 #Cubiklo";

  // Called by the share button of the game-over screen.
  void ShareToTW();

  // The message's UTF-8 bytes escaped for a URL query: a blank becomes '+', printable ASCII
  // stays except the reserved characters, everything else becomes %xx in lower-case hex.
  [[nodiscard]] static std::string EscapeURL(std::string_view text);

 private:
  [[nodiscard]] std::string Message(int level, int days) const;

  static inline std::string appStoreLink = "https://play.google.com/store/apps/details?id=com.cubiklo.game";
};

}  // namespace cubiklo

/*
 * Turns one request into a verdict from the current settings. The one thing it changes is
 * isHoliday, so asking twice about the same holiday request at work level 2 gives two different
 * answers.
 */
#include "game/ui/StandingOrders.h"

#include <charconv>

#include "game/core/GameMetaManager.h"

namespace cubiklo {

StandingOrderVerdict StandingOrdersFor(RequestType requestType, std::string_view text) {
  if (GameMetaManager::Instance() == nullptr) return StandingOrderVerdict::Show;
  ManagementSettings* root = &GameMetaManager::Settings();
  if (requestType == RequestType::Holidays) {
    switch (root->workLevel) {
      case 0:
        return StandingOrderVerdict::Show;
      case 1:
        return StandingOrderVerdict::Accept;
      case 2: {
        const bool grant = root->isHoliday;
        root->isHoliday = !grant;
        return grant ? StandingOrderVerdict::Accept : StandingOrderVerdict::Decline;
      }
      case 3:
        return StandingOrderVerdict::Decline;
      default:
        return StandingOrderVerdict::Nothing;
    }
  }
  if (requestType == RequestType::PayRaise) {
    if (!root->isAutoRise) return StandingOrderVerdict::Show;
    int amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole text must be one integer: an empty text, "45$" or a number too large for int
    // leaves the request neither shown nor answered.
    if (error != std::errc{} || end != text.data() + text.size()) return StandingOrderVerdict::Nothing;
    // The limit is inclusive: with riseMoney at 45, a request for 45 is accepted and one for 46
    // declined.
    return amount <= root->riseMoney ? StandingOrderVerdict::Accept : StandingOrderVerdict::Decline;
  }
  return StandingOrderVerdict::Nothing;
}

}  // namespace cubiklo

#pragma once
// The player's standing orders applied to one request, the same rule for both request UIs:
// holidays by work intensity, pay raises against the automatic-raise amount.

#include <string_view>

#include "game/employees/RequestType.h"

namespace cubiklo {

enum class StandingOrderVerdict {
  Show,  // nobody decides for the player: show the request
  Accept,
  Decline,
  Nothing,  // a request type or work level the rule does not know: neither shown nor answered
};

// Work intensity 2 grants and refuses in turn across all employees: each verdict given
// under it flips the game root's isHoliday. Without a game root every request is shown.
[[nodiscard]] StandingOrderVerdict StandingOrdersFor(RequestType requestType, std::string_view text);

// Applies the verdict on a request UI: `show` draws the request for the player; an
// automatic answer goes through the UI's own AcceptRequest or DeclineRequest with
// `byStandingOrder` set while it runs, so the answer is reported as the standing order's.
template <class RequestUi, class Show>
void ApplyStandingOrders(RequestUi& ui, bool& byStandingOrder, RequestType requestType, std::string_view text,
                         Show show) {
  const StandingOrderVerdict verdict = StandingOrdersFor(requestType, text);
  if (verdict == StandingOrderVerdict::Show) {
    show();
    return;
  }
  if (verdict == StandingOrderVerdict::Nothing) return;
  byStandingOrder = true;
  if (verdict == StandingOrderVerdict::Accept) {
    ui.AcceptRequest();
  } else {
    ui.DeclineRequest();
  }
  byStandingOrder = false;
}

}  // namespace cubiklo

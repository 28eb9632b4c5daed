#pragma once
// The pause a panel asks for when it opens: it arrives a moment later (the panel slides in
// over a running game) and holds until the panel closes. It is a delayed call of the
// panel's owner, so leaving the scene cancels it with the owner; closing the panel or
// losing the game cancels it by hand.

#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace cubiklo {

class PanelPause {
 public:
  explicit PanelPause(std::string_view request) : request_(request) {}

  // The panel opened: the pause arrives `delaySeconds` of game time later (a pause already
  // on its way starts over).
  void Open(engine::Component& owner, double delaySeconds);
  // The panel closed: a pause still on its way never arrives, one that arrived ends.
  void Close(engine::Component& owner);
  // The game was lost: a pause still on its way never arrives; one that holds stays.
  void CancelPending(engine::Component& owner);

  [[nodiscard]] bool Pending(const engine::Component& owner) const;
  [[nodiscard]] bool Held(const engine::Component& owner) const;
  // The delayed call of a pause on its way, for saving a game.
  [[nodiscard]] engine::InvokeHandle PendingCall() const { return pending_; }

 private:
  std::string_view request_;
  engine::InvokeHandle pending_;
};

}  // namespace cubiklo

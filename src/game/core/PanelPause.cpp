/*
 * Turns a panel's opening into a delayed hold on the world's time and its closing into a release,
 * both under one request name.
 */
#include "game/core/PanelPause.h"

#include "engine/World.h"

namespace cubiklo {

void PanelPause::Open(engine::Component& owner, double delaySeconds) {
  owner.CancelInvoke(pending_);
  // The callback captures this object and the owner, so both must outlive the pending call.
  pending_ = owner.Invoke([this, &owner] { owner.world().timeControl.Hold(request_); }, delaySeconds);
}

void PanelPause::Close(engine::Component& owner) {
  CancelPending(owner);
  owner.world().timeControl.Release(request_);
}

void PanelPause::CancelPending(engine::Component& owner) {
  owner.CancelInvoke(pending_);
  pending_ = {};
}

bool PanelPause::Pending(const engine::Component& owner) const { return owner.IsInvokePending(pending_); }

bool PanelPause::Held(const engine::Component& owner) const { return owner.world().timeControl.Holds(request_); }

}  // namespace cubiklo

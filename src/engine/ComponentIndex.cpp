#include "engine/ComponentIndex.h"

namespace engine {

void ComponentIndex::Offer(Component& component) {
  if (!matches_(component)) return;
  if (!slots_.try_emplace(&component, items_.size()).second) return;
  items_.push_back(&component);
  ++revision_;
}

void ComponentIndex::Remove(const Component& component) {
  const auto it = slots_.find(&component);
  if (it == slots_.end()) return;
  // The last one takes the leaving one's place, so leaving costs the same however many stay.
  const std::size_t slot = it->second;
  slots_.erase(it);
  if (slot + 1 != items_.size()) {
    items_[slot] = items_.back();
    slots_[items_[slot]] = slot;
  }
  items_.pop_back();
  ++revision_;
}

}  // namespace engine

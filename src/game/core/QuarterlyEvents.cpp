/*
 * Looks up events by number in a fixed array, with a shared neutral event for reads out of range.
 */
#include "game/core/QuarterlyEvents.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace cubiklo {

const QuarterlyEvent& QuarterlyEvents::None() {
  static const QuarterlyEvent none;
  return none;
}

const QuarterlyEvent& QuarterlyEvents::For(int number) const {
  if (number < 1 || number > kCount) return None();
  // Event 1 sits at index 0 and event 9 at index 8.
  return events_[static_cast<std::size_t>(number - 1)];
}

QuarterlyEvent& QuarterlyEvents::Edit(int number) {
  if (number < 1 || number > kCount) throw std::out_of_range("no quarterly event " + std::to_string(number));
  return events_[static_cast<std::size_t>(number - 1)];
}

}  // namespace cubiklo

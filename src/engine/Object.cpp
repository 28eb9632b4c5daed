#include "engine/Object.h"

#include <cstdlib>
#include <new>

namespace engine::detail {

std::uint32_t LifeTable::Make(bool alive) {
  std::uint32_t slot = firstFree_;
  if (slot != 0) {
    firstFree_ = words_[slot];
  } else {
    if (used_ == capacity_ || words_ == nullptr) {
      const std::uint32_t grown = capacity_ == 0 ? 1024 : capacity_ * 2;
      // Never given back: handles may be let go of while statics are torn down at exit.
      void* moved = std::realloc(words_, sizeof(std::uint32_t) * grown);
      if (moved == nullptr) throw std::bad_alloc();
      words_ = static_cast<std::uint32_t*>(moved);
      capacity_ = grown;
    }
    slot = used_++;
  }
  words_[slot] = 1 | (alive ? kAlive : 0);
  ++inUse_;
  return slot;
}

void LifeTable::Free(std::uint32_t slot) {
  words_[slot] = firstFree_;
  firstFree_ = slot;
  --inUse_;
}

}  // namespace engine::detail

#include "engine/Tag.h"

#include <unordered_set>

namespace engine {

Tag::Tag(std::string_view text) {
  if (text.empty()) return;
  // A set's entries stay where they are; the words are few and live as long as the program.
  static auto* const words = new std::unordered_set<std::string>();
  text_ = &*words->emplace(text).first;
}

}  // namespace engine

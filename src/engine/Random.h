#pragma once
// The one shared, seedable random generator of a world.
// Float ranges include both ends; int ranges include the lower and exclude the upper end.

#include <cstdint>
#include <random>
#include <string>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // The generator's whole state as text, and back: a saved game draws on from where it
  // stopped. SetState leaves the generator as it was and returns false for text that is
  // not such a state.
  [[nodiscard]] std::string State() const;
  bool SetState(const std::string& state);

  // A float in [minInclusive, maxInclusive]; the bounds may come in either order.
  [[nodiscard]] float Range(float minInclusive, float maxInclusive);
  // An int in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  [[nodiscard]] int Range(int minInclusive, int maxExclusive);
  // A float in [0, 1].
  [[nodiscard]] float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine

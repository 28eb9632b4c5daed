#pragma once
// A candidate: a generated name, the happiness the hired employee starts with, and the
// hiring cost, all drawn when the candidate is made.

#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/employees/EmployeeStats.h"

namespace cubiklo {

class EmployeeCV {
 public:
  // `random` draws the values; `nameRandom` is the name generator's own source.
  // `costFactor` multiplies the cost (the quarterly event in force may change it).
  EmployeeCV(const EmployeeStats& stats, float costFactor, engine::Random& random, engine::Random& nameRandom);

  [[nodiscard]] float Happiness() const { return Happiness_; }
  [[nodiscard]] int MoneyCost() const { return MoneyCost_; }
  [[nodiscard]] const std::string& Name() const { return Name_; }

  [[nodiscard]] static const std::vector<std::string>& SpecialNames();
  // The cost of a candidate of this happiness, rounded up in single precision.
  [[nodiscard]] static int CostFor(float happiness, float moneyFactor, float costFactor);
  [[nodiscard]] static std::string GenerateName(int len, engine::Random& nameRandom);

 private:
  friend class SaveCapture;
  friend class RunRestorer;
  EmployeeCV() = default;
  void GetRandomEmployeeStats(const EmployeeStats& stats, float costFactor, engine::Random& random,
                              engine::Random& nameRandom);
  [[nodiscard]] static std::string GetRandomSpecialName(engine::Random& random);

  float Happiness_ = 0.0f;
  int MoneyCost_ = 0;
  std::string Name_;
};

}  // namespace cubiklo

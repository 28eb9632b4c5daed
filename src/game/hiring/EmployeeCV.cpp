/*
 * Generates a job candidate: a name, a starting happiness and a hiring cost that follows from that
 * happiness. Names are either picked from a fixed list or built from consonant and vowel pairs.
 * Two random sources are used, one for the main draws and one for the letters of built names, so
 * the number of letters drawn does not disturb the main sequence.
 */
#include "game/hiring/EmployeeCV.h"

#include <array>
#include <cctype>
#include <cmath>

namespace cubiklo {
namespace {

// "l" stands twice on purpose: it comes up twice as often as the others.
constexpr std::array<const char*, 22> kConsonants = {"b", "c", "d", "f", "g", "h",  "j",  "k", "l", "m", "l",
                                                     "n", "p", "q", "r", "s", "sh", "zh", "t", "v", "w", "x"};
constexpr std::array<const char*, 7> kVowels = {"a", "e", "i", "o", "u", "ae", "y"};

template <std::size_t N>
const char* Draw(const std::array<const char*, N>& table, engine::Random& random) {
  // The integer Range excludes N, so the index stays inside the table.
  return table[static_cast<std::size_t>(random.Range(0, static_cast<int>(N)))];
}

}  // namespace

EmployeeCV::EmployeeCV(const EmployeeStats& stats, float costFactor, engine::Random& random,
                       engine::Random& nameRandom) {
  GetRandomEmployeeStats(stats, costFactor, random, nameRandom);
}

const std::vector<std::string>& EmployeeCV::SpecialNames() {
  static const std::vector<std::string> names = {
      "Ada",        "Benny",     "Cleo",      "Dot",       "Eddie",      "Fifi",       "Gus",         "Hattie",
      "Iggy",       "Juno",      "Kiki",      "Lulu",      "Moe",        "Nana",       "Ozzie",       "Pip",
      "Queenie",    "Rufus",     "Sunny",     "Tootsie",   "Ursula",     "Vinnie",     "Wally",       "Xena",
      "Yuki",       "Ziggy",     "Big Tom",   "Little Mo", "Coffee Kim", "Sleepy Sam", "Lucky Lou",   "Captain Bo",
      "Auntie May", "Uncle Ray", "Dizzy Liz", "Happy Hal", "Mighty Meg", "Turbo Ted",  "Sir Nibbles", "Doc Dee",
      "Ace",        "Bunny",     "Chip",      "Daisy",     "Echo",       "Fizz",       "Gigi",        "Honey",
      "Jazz",       "Kit",       "Lemon",     "Mango",     "Noodle",     "Olive",      "Pepper",      "Quincy",
      "Rocky",      "Sprout",    "Tink",      "Waffles",   "Bubbles",    "Cookie",     "Pixel",       "Byte",
  };
  return names;
}

int EmployeeCV::CostFor(float happiness, float moneyFactor, float costFactor) {
  // Rounded up to a whole amount: happiness 0.5, moneyFactor 25 and costFactor 1.5 give 18.75, so
  // the cost is 19.
  const float cost = std::ceil(costFactor * (happiness * moneyFactor));
  // Far outside any sensible tuning the cost saturates instead of overflowing.
  if (!(cost < 2147483520.0f)) return cost > 0.0f ? 2147483520 : 0;
  return static_cast<int>(cost);
}

void EmployeeCV::GetRandomEmployeeStats(const EmployeeStats& stats, float costFactor, engine::Random& random,
                                        engine::Random& nameRandom) {
  const float r = random.Range(0.0f, 1.0f);
  // A special name comes up about one time in five. Either branch makes one Range call on random,
  // so the happiness draw below follows the same number of calls whichever kind of name is chosen.
  // Built names get a len of 5, 6 or 7.
  Name_ = r > 0.8f ? GetRandomSpecialName(random) : GenerateName(random.Range(5, 8), nameRandom);
  Happiness_ = random.Range(stats.minInitialHappiness, stats.maxInitialHappiness);
  // Must follow the happiness draw, since a happier candidate costs more under positive factors.
  MoneyCost_ = CostFor(Happiness_, stats.moneyFactor, costFactor);
}

std::string EmployeeCV::GetRandomSpecialName(engine::Random& random) {
  const auto& names = SpecialNames();
  return names[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.size())))];
}

std::string EmployeeCV::GenerateName(int len, engine::Random& nameRandom) {
  std::string name = Draw(kConsonants, nameRandom);
  // Capitalises the whole first consonant, so "sh" becomes "SH".
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  name += Draw(kVowels, nameRandom);
  // Letters come in pairs, so len is a lower bound and not an exact length: 5 and 6 both give
  // three pairs, 7 gives four. Entries of two letters, such as "zh" or "ae", make the name longer
  // still.
  for (int counter = 2; counter < len; counter += 2) {
    name += Draw(kConsonants, nameRandom);
    name += Draw(kVowels, nameRandom);
  }
  return name;
}

}  // namespace cubiklo

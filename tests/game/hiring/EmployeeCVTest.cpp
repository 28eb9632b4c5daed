/*
 * Tests candidate CVs from four sides: the shape of generated names, the capitals of two-letter
 * first entries, the rounding of the hiring cost and the ranges of whole CVs. Pairs parses a name
 * back into its consonant-vowel pairs, so a test can count them whatever letters were drawn. Every
 * random generator has a fixed seed, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "game/hiring/EmployeeCV.h"

namespace cubiklo {
namespace {

// Splits a generated name into its consonant-vowel pairs; 0 when it is not such a name.
int Pairs(std::string name) {
  // tolower is undefined for a negative char, hence the cast; name is a copy, so the caller keeps
  // its capitals.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string consonants = "bcdfghjklmnpqrstvwx";
  const std::string vowels = "aeiouy";
  std::size_t at = 0;
  int pairs = 0;
  while (at < name.size()) {
    // Two-letter consonants go first: taken as a single s, "sha" would leave an h where a vowel is
    // due and give 0. A z counts only as part of "zh".
    if (name.compare(at, 2, "sh") == 0 || name.compare(at, 2, "zh") == 0) {
      at += 2;
    } else if (consonants.find(name[at]) != std::string::npos) {
      at += 1;
    } else {
      return 0;
    }
    if (at >= name.size()) return 0;
    // Tried before the single vowels, or the e of "ae" would stand where a consonant is due.
    if (name.compare(at, 2, "ae") == 0) {
      at += 2;
    } else if (vowels.find(name[at]) != std::string::npos) {
      at += 1;
    } else {
      return 0;
    }
    ++pairs;
  }
  return pairs;
}

TEST(EmployeeCVTest, GeneratedNamesHaveTheirPairsAndOneCapitalEntry) {
  engine::Random random(3);
  struct Case {
    int len;
    int pairs;
  };
  // The pairs are half the length rounded up: 5 and 6 give 3, 7 gives 4.
  for (const Case c : {Case{5, 3}, Case{6, 3}, Case{7, 4}}) {
    for (int i = 0; i < 300; ++i) {
      const std::string name = EmployeeCV::GenerateName(c.len, random);
      ASSERT_EQ(Pairs(name), c.pairs) << name;
      ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
      const bool doubleCapital = name.rfind("SH", 0) == 0 || name.rfind("ZH", 0) == 0;
      for (std::size_t k = doubleCapital ? 2 : 1; k < name.size(); ++k) {
        ASSERT_TRUE(std::islower(static_cast<unsigned char>(name[k]))) << name;
      }
    }
  }
}

TEST(EmployeeCVTest, TwoLetterFirstEntriesAreBothCapitals) {
  engine::Random random(11);
  std::set<std::string> starts;
  for (int i = 0; i < 4000; ++i) {
    const std::string name = EmployeeCV::GenerateName(5, random);
    if (std::isupper(static_cast<unsigned char>(name[1]))) starts.insert(name.substr(0, 2));
  }
  EXPECT_EQ(starts, (std::set<std::string>{"SH", "ZH"}));
}

TEST(EmployeeCVTest, CostRoundsUpAfterTheQuarterlyFactor) {
  struct Case {
    float happiness;
    float factor;
    float costFactor;
    int cost;
  };
  // 0.333 x 100 is 33.3 and costs 34, 0.75 x 1 x 0.5 is 0.375 and costs 1; a product of zero stays
  // 0.
  const Case cases[] = {{0.5f, 100, 1, 50}, {0.5f, 100, 0.5f, 25}, {0.333f, 100, 1, 34}, {1.0f, 1, 1, 1},
                        {0.0f, 100, 1, 0},  {0.01f, 1, 1, 1},      {0.75f, 120, 1, 90},  {0.75f, 1, 0.5f, 1},
                        {0.5f, 100, 0, 0},  {0.5f, 100, 3, 150}};
  for (const Case& c : cases) {
    EXPECT_EQ(EmployeeCV::CostFor(c.happiness, c.factor, c.costFactor), c.cost)
        << c.happiness << " x " << c.factor << " x " << c.costFactor;
  }
}

TEST(EmployeeCVTest, ValuesStayWithinTheirRanges) {
  EmployeeStats stats;
  stats.minInitialHappiness = 0.4f;
  stats.maxInitialHappiness = 0.6f;
  stats.moneyFactor = 50.0f;
  engine::Random random(5);
  engine::Random names(6);
  int special = 0;
  for (int i = 0; i < 2000; ++i) {
    EmployeeCV cv(stats, 1.0f, random, names);
    ASSERT_GE(cv.Happiness(), 0.4f);
    ASSERT_LE(cv.Happiness(), 0.6f);
    ASSERT_EQ(cv.MoneyCost(), EmployeeCV::CostFor(cv.Happiness(), 50.0f, 1.0f));
    ASSERT_FALSE(cv.Name().empty());
    const auto& list = EmployeeCV::SpecialNames();
    special += std::find(list.begin(), list.end(), cv.Name()) != list.end() ? 1 : 0;
  }
  EXPECT_EQ(EmployeeCV::SpecialNames().size(), 64u);
  // About 400 of the 2000 are expected; 300 to 500 pass.
  EXPECT_NEAR(special / 2000.0, 0.2, 0.05) << "one in five candidates has a special name";
}

}  // namespace
}  // namespace cubiklo

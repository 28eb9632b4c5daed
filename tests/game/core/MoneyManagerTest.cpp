/*
 * Exercises MoneyManager alone, without a world or a game. Listeners append a letter for each
 * signal, so one string shows both which signals were raised and in what order. The balance may go
 * below zero, 0 counts as not negative, and results that do not fit an int stop at its limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/MoneyManager.h"

namespace cubiklo {
namespace {

struct MoneyCase {
  const char* name;
  int initial;
  bool add;  // AddMoney, else RemoveMoney
  int amount;
  int expected;
  // In the order raised: the change comes before the crossing, so going from 0 to -1 gives CN.
  const char* signals;  // C changed, N to negative, P to positive
};

class MoneyManagerTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyManagerTest, ChangesMoneyAndSignalsSignCrossings) {
  const MoneyCase& c = GetParam();
  MoneyManager money(c.initial);
  std::string signals;
  auto a = money.OnMoneyChanged.Subscribe([&] { signals += 'C'; });
  auto b = money.OnMoneyChangeToNegative.Subscribe([&] { signals += 'N'; });
  auto d = money.OnMoneyChangeToPositive.Subscribe([&] { signals += 'P'; });
  c.add ? money.AddMoney(c.amount) : money.RemoveMoney(c.amount);
  EXPECT_EQ(money.CurrentMoney(), c.expected);
  EXPECT_EQ(signals, c.signals);
}

// Removing INT_MIN means adding 2147483648, which no int can hold. From 0 the result is one too
// large and stops at INT_MAX; from -1 it is exactly INT_MAX, and leaving the debt adds a P.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyManagerTest,
                         ::testing::Values(MoneyCase{"zero_minus_one", 0, false, 1, -1, "CN"},
                                           MoneyCase{"back_to_zero", -1, true, 1, 0, "CP"},
                                           MoneyCase{"still_negative", -5, true, 4, -1, "C"},
                                           MoneyCase{"add_nothing", 0, true, 0, 0, "C"},
                                           MoneyCase{"negative_add_is_removal", 5, true, -10, -5, "CN"},
                                           MoneyCase{"negative_removal_is_addition", -5, false, -10, 5, "CP"},
                                           MoneyCase{"fortune_saturates", INT_MAX - 5, true, 100, INT_MAX, "C"},
                                           MoneyCase{"debt_saturates", INT_MIN + 5, false, 100, INT_MIN, "C"},
                                           MoneyCase{"removing_int_min", 0, false, INT_MIN, INT_MAX, "C"},
                                           MoneyCase{"removing_int_min_from_debt", -1, false, INT_MIN, INT_MAX, "CP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoneyManager, NegativeInitialMoneyRaisesNothingUntilTheFirstChange) {
  MoneyManager money(-50);
  int positive = 0;
  auto s = money.OnMoneyChangeToPositive.Subscribe([&] { ++positive; });
  EXPECT_EQ(money.CurrentMoney(), -50);
  // -50 + 49 = -1 is still a debt, so nothing is raised; one more makes 0, which already counts as
  // positive.
  money.AddMoney(49);
  EXPECT_EQ(positive, 0);
  money.AddMoney(1);
  EXPECT_EQ(positive, 1);
}

TEST(MoneyManager, CanPayAnyAmount) {
  MoneyManager money(0);
  for (int amount : {0, 1, 1000000, INT_MAX, -5}) EXPECT_TRUE(money.CanPay(amount));
}

TEST(MoneyManager, SignCheckUsesTheBalanceAfterReentrantChanges) {
  MoneyManager money(0);
  std::string signals;
  // Without this guard the listener's own AddMoney would call it again without end.
  bool once = true;
  auto a = money.OnMoneyChanged.Subscribe([&] {
    signals += 'C';
    // A listener that pays back at once: the balance never ends up negative.
    if (once) {
      once = false;
      money.AddMoney(10);
    }
  });
  // The inner change also crosses upwards, from -5 to 5, but nobody listens for that here, so no P
  // can appear in the string.
  auto b = money.OnMoneyChangeToNegative.Subscribe([&] { signals += 'N'; });
  money.RemoveMoney(5);
  EXPECT_EQ(money.CurrentMoney(), 5);
  EXPECT_EQ(signals, "CC") << "the inner change went from -5 to 5, the outer from 0 to 5";
}

}  // namespace
}  // namespace cubiklo

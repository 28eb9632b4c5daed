#pragma once
// The company's account for one game. Money may go below zero; zero counts as non-negative.

#include "engine/Event.h"

namespace cubiklo {

class MoneyManager {
 public:
  explicit MoneyManager(int initialMoney) : CurrentMoney_(initialMoney) {}

  [[nodiscard]] int CurrentMoney() const { return CurrentMoney_; }

  engine::Event<> OnMoneyChanged;
  engine::Event<> OnMoneyChangeToNegative;
  engine::Event<> OnMoneyChangeToPositive;

  // No payment is ever refused for lack of money.
  [[nodiscard]] bool CanPay(int paymentQuantity) const;
  void AddMoney(int money);
  void RemoveMoney(int money);

 private:
  void Change(long long step);
  int CurrentMoney_;
};

}  // namespace cubiklo

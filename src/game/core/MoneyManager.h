#pragma once
// The company's account for one game. Money may go below zero; zero counts as non-negative.

#include "engine/Event.h"

namespace cubiklo {

class MoneyManager {
 public:
  explicit MoneyManager(int initialMoney) : CurrentMoney_(initialMoney), InitialMoney_(initialMoney) {}

  [[nodiscard]] int CurrentMoney() const { return CurrentMoney_; }
  // For the invariant checks: the starting balance and the sum of every change applied.
  [[nodiscard]] int InitialMoney() const { return InitialMoney_; }
  [[nodiscard]] long long TotalChange() const { return TotalChange_; }

  engine::Event<> OnMoneyChanged;
  engine::Event<> OnMoneyChangeToNegative;
  engine::Event<> OnMoneyChangeToPositive;

  // No payment is ever refused for lack of money.
  [[nodiscard]] bool CanPay(int paymentQuantity) const;
  void AddMoney(int money);
  void RemoveMoney(int money);

 private:
  friend class SaveCapture;
  friend class RunRestorer;
  void Change(long long step);
  int CurrentMoney_;
  int InitialMoney_;
  long long TotalChange_ = 0;
};

}  // namespace cubiklo

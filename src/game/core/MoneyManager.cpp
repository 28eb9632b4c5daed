#include "game/core/MoneyManager.h"

#include <algorithm>
#include <climits>

namespace cubiklo {

bool MoneyManager::CanPay(int /*paymentQuantity*/) const { return true; }

void MoneyManager::AddMoney(int money) { Change(static_cast<long long>(money)); }

void MoneyManager::RemoveMoney(int money) { Change(-static_cast<long long>(money)); }

void MoneyManager::Change(long long step) {
  const int previous = CurrentMoney_;
  // Saturate at the int32 limits: a fortune must never wrap around into a debt.
  CurrentMoney_ =
      static_cast<int>(std::clamp(previous + step, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
  TotalChange_ += static_cast<long long>(CurrentMoney_) - previous;
  OnMoneyChanged.Raise();
  // A handler may have changed money again; the sign check uses the latest balance.
  const int next = CurrentMoney_;
  if (previous >= 0 && next < 0) {
    OnMoneyChangeToNegative.Raise();
  } else if (previous < 0 && next >= 0) {
    OnMoneyChangeToPositive.Raise();
  }
}

}  // namespace cubiklo

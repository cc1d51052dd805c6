// The two currencies and the interface through which the shop and the
// screens spend and earn them.
#pragma once

enum class MoneyType { MainCurrency = 0, SecondoryCurrency = 1 };

class ICurrency {
 public:
  virtual ~ICurrency() = default;
  /// The stage tally when `sessionMoneys`, else the total; 0 for an unknown type.
  virtual int GetMoneys(bool sessionMoneys, MoneyType type) = 0;
  virtual void AddMoneys(int value, MoneyType type, float animateTime) = 0;
  virtual void RemoveMoneys(int value, MoneyType type, float animateTime) = 0;
};

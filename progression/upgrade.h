// Upgrade: one levelled bonus bought with coins, and UpgradeList, the data
// file that lists them (Progression/Upgrades.upgrades, JSON). A list's
// position is an upgrade's identity: the one at index 1 lengthens fever mode.
//
// Example:
//   {"upgrades": [{"description": "Fever time", "value": 0.5, "gradePrice": 150,
//                  "maxLevel": 10, "grades": [{}, {}, {}, {}]}]}
// The next level costs gradePrice × (currentLevel + 1) coins. One cap serves
// both the buy button and the purchase: a level can be bought while
// currentLevel is below maxLevel and below the number of grades − 1. Bought
// levels are stored per index ("UpgradeLevel_<i>") so they outlive the run.
// Does not: spend coins or show anything (UpgradesUI does).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/result.h"
#include "platform/scene/reflect.h"

class Upgrade {
 public:
  struct Grade {
    float value = 0.0f;
    float price = 0.0f;
    void Reflect(platform::FieldVisitor& v);
  };

  std::string description;
  int currentLevel = 0;
  float value = 0.0f;  ///< bonus per level
  bool autoPrice = false;
  float gradePrice = 0.0f;
  int maxLevel = 0;
  std::vector<Grade> grades;

  void Reflect(platform::FieldVisitor& v);

  /// The bonus bought so far: value × currentLevel.
  float GetUpgradeValue() const { return value * static_cast<float>(currentLevel); }
  /// What the next level costs, as shown.
  float Price() const { return gradePrice * static_cast<float>(currentLevel + 1); }
  /// The highest level that can be reached.
  int LevelCap() const;
  bool AtCap() const { return currentLevel >= LevelCap(); }
  bool Affordable(int coins) const { return Price() <= static_cast<float>(coins); }
  bool CanBuy(int coins) const { return !AtCap() && Affordable(coins); }

  /// The store key of the level of the upgrade at `index`.
  static std::string LevelKey(int index);
};

class UpgradeList {
 public:
  static constexpr const char* kPath = "Progression/Upgrades";
  std::vector<Upgrade> upgrades;
  void Reflect(platform::FieldVisitor& v);

  static void RegisterLoader();
  static platform::Result<std::shared_ptr<const UpgradeList>> Parse(std::string_view text, const std::string& file);
  /// The shipped list, or (its error logged) none.
  static std::vector<Upgrade> Get();

  /// Levels from the store, clamped into 0 … each upgrade's cap.
  static void LoadLevels(std::vector<Upgrade>& upgrades);
  static void SaveLevels(const std::vector<Upgrade>& upgrades);
};

/*
 * Reads the list of upgrades from JSON, refuses entries whose prices or levels cannot work, and
 * keeps the bought levels in the preferences. RegisterLoader has to run before Get, since Get
 * finds the list through Resources, whose loader calls Parse. Get returns a copy that the caller
 * may change; LoadLevels then lays the stored levels over it, and SaveLevels writes them back
 * under the same index.
 */
#include "progression/upgrade.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/persistent_keys.h"
#include "platform/assets/field_json.h"
#include "platform/assets/resources.h"
#include "platform/prefs/prefs.h"

using namespace platform;

void Upgrade::Grade::Reflect(FieldVisitor& v) {
  Field(v, "value", value);
  Field(v, "price", price);
}

void Upgrade::Reflect(FieldVisitor& v) {
  Field(v, "description", description);
  Field(v, "currentLevel", currentLevel);
  Field(v, "value", value);
  Field(v, "autoPrice", autoPrice);
  Field(v, "gradePrice", gradePrice);
  Field(v, "maxLevel", maxLevel);
  Field(v, "grades", grades);
}

// Level 0 uses up the first grade, so four grades allow level 3 at most: with maxLevel 10 the
// result is min(10, 3) = 3. An empty list gives -1, raised to 0, and nothing can be bought. The
// cast comes before the subtraction because an unsigned size of 0 would wrap.
int Upgrade::LevelCap() const {
  const int byGrades = static_cast<int>(grades.size()) - 1;
  return std::max(0, std::min(maxLevel, byGrades));
}

std::string Upgrade::LevelKey(int index) { return PersistentKeys::kUpgradeLevelPrefix + std::to_string(index); }

void UpgradeList::Reflect(FieldVisitor& v) { Field(v, "upgrades", upgrades); }

void UpgradeList::RegisterLoader() {
  Resources::RegisterLoader<UpgradeList>(
      "UpgradeList", ".upgrades", [](const AssetSource& source) -> Result<std::shared_ptr<const UpgradeList>> {
        auto text = Resources::ReadFile(source.file);
        if (!text) return text.error();
        return Parse(*text, source.file);
      });
}

Result<std::shared_ptr<const UpgradeList>> UpgradeList::Parse(std::string_view text, const std::string& file) {
  auto json = ParseJson(text, file);
  if (!json) return json.error();
  auto list = std::make_shared<UpgradeList>();
  FieldReader reader{file};
  if (Status status = reader.ReadRecord(*json, *list); !status) return status.error();
  for (std::size_t i = 0; i < list->upgrades.size(); ++i) {
    // The price test is written as a negated >= so that NaN is refused too. Its product is the
    // price at the cap: 150 with a cap of 3 gives 600.
    const Upgrade& u = list->upgrades[i];
    // A price that is negative, or that overflows a coin count within the cap,
    // could never be charged as shown.
    if (!(u.gradePrice >= 0.0f) || u.gradePrice * static_cast<float>(u.LevelCap() + 1) > 1e9f)
      return Error{file, fmt::format("/upgrades/{}/gradePrice", i), "a price must be 0 or more and below 1e9 coins"};
    if (u.currentLevel < 0 || u.maxLevel < 0)
      return Error{file, fmt::format("/upgrades/{}", i), "levels cannot be negative"};
  }
  return std::shared_ptr<const UpgradeList>(std::move(list));
}

std::vector<Upgrade> UpgradeList::Get() {
  auto loaded = Resources::Load<UpgradeList>(kPath);  // logs its error
  return loaded ? (*loaded)->upgrades : std::vector<Upgrade>{};
}

void UpgradeList::LoadLevels(std::vector<Upgrade>& upgrades) {
  for (std::size_t i = 0; i < upgrades.size(); ++i) {
    Upgrade& u = upgrades[i];
    const int stored = Prefs::GetInt(Upgrade::LevelKey(static_cast<int>(i)), u.currentLevel);
    // A starting level above the cap widens the range, so it is kept: with a cap of 3, a start of
    // 0 turns a stored 7 into 3, while a start of 5 with nothing stored stays 5.
    u.currentLevel = std::clamp(stored, 0, std::max(u.LevelCap(), u.currentLevel));
  }
}

void UpgradeList::SaveLevels(const std::vector<Upgrade>& upgrades) {
  for (std::size_t i = 0; i < upgrades.size(); ++i)
    Prefs::SetInt(Upgrade::LevelKey(static_cast<int>(i)), upgrades[i].currentLevel);
}

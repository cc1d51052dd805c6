// BoostersManager: the booster in force and the boosters the game has.
//
// A booster swaps the Fighter's knife for a special weapon for two counted
// stage endings. The manager registers one manual counter per booster
// (PreloadBoostersTimers, before the stored progress loads), counts the
// active one on every won stage and once per lost or revive-offered stage,
// restores the stored booster by its object name (Initialize) and arms the
// Fighter with it. Its counter's completion clears the booster, so the next
// save stores "" under "booster" and the next scene starts with the knife.
// The boosters are the files Boosters/<name>.booster (booster_file.h).
// Does not: offer boosters (UIBoosters does) or fly their projectiles.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "progression/booster.h"

class UICounterManager;

class BoostersManager : public platform::Component {
 public:
  static inline BoostersManager* instance = nullptr;
  /// The object name that makes hostages immune to the Fighter's strikes.
  static constexpr const char* kOnlyHeadshots = "Only_Headshots";

  /// Every booster of the game, in a fixed order: a booster's position is its counter's index.
  std::vector<platform::AssetRef<Booster>> boosters;
  /// Where the booster counters run (the interface's counter manager).
  platform::Ref<UICounterManager> counters;
  /// The booster in force (empty: the knife).
  platform::AssetRef<Booster> activeBooster;

  std::string_view TypeName() const override { return "BoostersManager"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Registers one two-stage counter per booster and its counting.
  void PreloadBoostersTimers();
  /// Restores the stored booster (no take animation).
  void Initialize();
  /// Makes `booster` active and arms the Fighter; nothing for none.
  void SetBooster(const Booster* booster, bool takeAnimation);
  /// Clears the booster; `instant` gives the Fighter the knife at once.
  void DeactivateBooster(bool takeAnimation, bool instant);

  const Booster* FindByObjectName(const std::string& name) const;
  const Booster* FindByBoosterName(const std::string& boosterName) const;
  /// The object name of the active booster, or "".
  std::string ActiveName() const;

 protected:
  void OnDestroy() override;

 private:
  /// Hands the active booster's weapon to the Fighter, or the knife back.
  void ArmFighter(bool takeAnimation);
  /// The store's copy of the active booster, written at every change so
  /// that the hostages' rule sees a booster taken on this very stage.
  void StoreActive() const;
  int IndexOf(const Booster* booster) const;
};

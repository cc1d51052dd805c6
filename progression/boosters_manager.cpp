/*
 * Keeps one active booster in step with three places: the stored string, the Fighter's weapon and
 * a counter that ends the booster. Taking or dropping a booster updates activeBooster first, then
 * the store, then the Fighter. The user's game events drive the counters, and a counter's
 * completion clears the booster in memory and in the store but leaves the Fighter's weapon alone.
 */
#include "progression/boosters_manager.h"

#include "core/persistent_keys.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "progression/ui_counter_manager.h"

using namespace platform;

void BoostersManager::Reflect(FieldVisitor& v) {
  Field(v, "boosters", boosters);
  Field(v, "counters", counters);
}

void BoostersManager::OnDestroy() {
  // A manager destroyed after another has taken over the static pointer must not clear it.
  if (instance == this) instance = nullptr;
}

int BoostersManager::IndexOf(const Booster* booster) const {
  for (std::size_t i = 0; i < boosters.size(); ++i)
    if (booster && boosters[i].get() == booster) return static_cast<int>(i);
  return -1;
}

const Booster* BoostersManager::FindByObjectName(const std::string& name) const {
  for (const auto& b : boosters)
    if (b && b->name == name) return b.get();
  return nullptr;
}

const Booster* BoostersManager::FindByBoosterName(const std::string& boosterName) const {
  for (const auto& b : boosters)
    if (b && b->boosterName == boosterName) return b.get();
  return nullptr;
}

std::string BoostersManager::ActiveName() const { return activeBooster ? activeBooster->name : ""; }

void BoostersManager::StoreActive() const { Prefs::SetString(PersistentKeys::kBooster, ActiveName()); }

void BoostersManager::PreloadBoostersTimers() {
  UICounterManager* manager = counters.Get();
  if (!manager) return;
  manager->ClearTimers();
  User* user = User::instance;
  for (std::size_t i = 0; i < boosters.size(); ++i) {
    if (!boosters[i]) continue;
    const Booster& booster = *boosters[i];
    // Read before AddTimer, so it is the position the new timer is expected to take. Empty entries
    // in boosters are skipped and use up no index.
    const int index = static_cast<int>(manager->timersData.size());
    // The completion clears this counter's own booster only: a booster taken
    // since then stays.
    manager->AddTimer(booster.boosterName, UICounterManager::CountType::manual, 2.0f,
                      [self = Ref<BoostersManager>(this), which = boosters[i].get()] {
                        if (!self || self->activeBooster.get() != which) return;
                        self->activeBooster = {};
                        self->StoreActive();
                      },
                      booster.boosterIcon.shared(), booster.boosterBackground.shared());
    // Without a user the counter still exists, but nothing here counts it down.
    if (!user) continue;
    // A won stage counts; a lost one, or one where a revive was offered,
    // counts once however often it happens.
    auto counted = std::make_shared<bool>(false);
    // The counter starts at 2 and each call takes off 1, so two counted endings bring it to 0.
    auto count = [manager = Ref<UICounterManager>(manager), index] {
      if (manager) manager->ManualCountTimer(-1.0f, index);
    };
    user->onGameFinished.Add(*this, count);
    // Copies of this lambda share one flag through the shared_ptr, so a revive offer followed by a
    // loss counts once between them.
    auto once = [count, counted] {
      if (*counted) return;
      *counted = true;
      count();
    };
    user->onGameFailed.Add(*this, once);
    user->onRevive.Add(*this, once);
  }
}

void BoostersManager::Initialize() {
  instance = this;
  // Subscribed before the early returns below, so saving works even when no booster was stored.
  if (User* user = User::instance) user->onApplicationSaved.Add(*this, [this] { StoreActive(); });
  const std::string stored = Prefs::GetString(PersistentKeys::kBooster, "");
  if (stored.empty()) return;
  const Booster* booster = FindByObjectName(stored);
  if (!booster) {
    log::Error("Stored booster \"{}\" is not one of the game's; the Fighter keeps the knife", stored);
    return;
  }
  SetBooster(booster, false);
}

void BoostersManager::SetBooster(const Booster* booster, bool takeAnimation) {
  const int index = IndexOf(booster);
  if (index < 0) return;
  // Takes the list's own reference, which is why a null booster or one outside the list changes
  // nothing.
  activeBooster = boosters[static_cast<std::size_t>(index)];
  StoreActive();
  ArmFighter(takeAnimation);
}

void BoostersManager::DeactivateBooster(bool takeAnimation, bool instant) {
  activeBooster = {};
  StoreActive();
  // When not instant, the store already says "" while the Fighter keeps the weapon in hand.
  if (instant) ArmFighter(takeAnimation);
}

void BoostersManager::ArmFighter(bool takeAnimation) {
  Fighter* fighter = User::instance ? User::instance->fighter.Get() : nullptr;
  if (!fighter) return;
  if (activeBooster)
    fighter->ChangeWeaponMode(*activeBooster, takeAnimation);
  else
    fighter->SetDefaultWeapon(takeAnimation, true);
}

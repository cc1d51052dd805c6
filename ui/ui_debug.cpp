/*
 * Carries out the panel's button presses on the running game. A typical press moves an index on,
 * applies the choice through a singleton such as the level or the camera's owner, and has
 * RefreshValues rewrite the read-outs from the stored indices. Where the singleton is absent,
 * applying is skipped. The booster works differently: its number is kept in the preferences and
 * names the next choice, so it is applied first and moved on afterwards.
 */
#include "ui/ui_debug.h"

#include <string>
#include <vector>

#include "characters/enemy.h"
#include "core/persistent_keys.h"
#include "core/user.h"
#include "fighter/fighter.h"
#include "fighter/follow.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/boosters_manager.h"
#include "services/ad_manager.h"
#include "stages/level.h"
#include "stages/stage_manager.h"
#include "ui/ui_manager.h"

using namespace platform;
using HyperCasual::Core::Settings;

namespace {

const Settings& Tuning() {
  // The fallback is static because callers hold on to the returned reference; a local object would
  // be gone by then.
  static const Settings empty;
  return User::instance ? User::instance->tuning() : empty;
}

/// `index` + 1, back to 0 at `count` (and for an empty list).
int Next(int index, std::size_t count) {
  const int next = index + 1;
  return next < static_cast<int>(count) ? next : 0;
}

/// "2/5": a 0-based choice of `count` as the designers count it.
std::string OfCount(int index, std::size_t count) {
  // Without this an empty list would read "1/0", since the index rests at 0.
  if (count == 0) return "none";
  return std::to_string(index + 1) + "/" + std::to_string(count);
}

void SetValue(const Ref<Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetSwatch(const Ref<Image>& swatch, const std::vector<Color>& colors, int index) {
  if (!swatch) return;
  const bool known = index >= 0 && index < static_cast<int>(colors.size());
  // An index outside the list hides the dot, so it cannot go on showing an earlier colour. A valid
  // one brings it back.
  swatch->sceneObject().SetActive(known);
  if (known) swatch->SetColor(colors[static_cast<std::size_t>(index)]);
}

}  // namespace

void UIDebug::Reflect(FieldVisitor& v) {
  Field(v, "debugGroup", debugGroup);
  Field(v, "devCameraPreset", devCameraPreset);
  Field(v, "devCameraChanged", devCameraChanged);
  Field(v, "enemyColorPreset", enemyColorPreset);
  Field(v, "bigEnemyColorPreset", bigEnemyColorPreset);
  Field(v, "backgroundPreset", backgroundPreset);
  Field(v, "numBuster", numBuster);
  Field(v, "cameraValue", cameraValue);
  Field(v, "enemyColorValue", enemyColorValue);
  Field(v, "bigEnemyColorValue", bigEnemyColorValue);
  Field(v, "backgroundValue", backgroundValue);
  Field(v, "busterValue", busterValue);
  Field(v, "adsValue", adsValue);
  Field(v, "enemyColorSwatch", enemyColorSwatch);
  Field(v, "bigEnemyColorSwatch", bigEnemyColorSwatch);
}

bool UIDebug::Wanted() { return forceShown || Tuning().debug; }

// Looks at the whole chain of parents, so the answer is also false when the card itself is active
// but the menu above it is hidden.
bool UIDebug::Shown() const { return debugGroup && debugGroup->activeInHierarchy(); }

void UIDebug::OnStart() {
  if (!Wanted() || !debugGroup) return;
  debugGroup->SetActive(true);
  // Loaded before the refresh, so the read-out starts from the number stored in an earlier run.
  numBuster = Prefs::GetInt(PersistentKeys::kNumBuster, 0);
  RefreshValues();
}

void UIDebug::ChangeCameraDev() {
  const auto& presets = Tuning().presets;
  // The flag and the index are set before the checks below, so the choice is kept on this
  // component even when there is no camera to move yet. As the index starts at 0, the first press
  // with three presets picks 1, then come 2 and 0.
  devCameraChanged = true;
  devCameraPreset = Next(devCameraPreset, presets.size());
  RefreshValues();
  if (presets.empty()) return;
  Follow* camera = UIManager::instance ? UIManager::instance->userCamera.Get() : nullptr;
  if (!camera) return;
  const Settings::CameraPreset& preset = presets[static_cast<std::size_t>(devCameraPreset)];
  camera->positionOffset = preset.position;
  camera->eulerOffset = preset.rotation;
}

void UIDebug::ChangeStage() {
  User* user = User::instance;
  if (!user) return;
  // Both values have to be in place before Restart, which comes last. The saved level is static
  // and would otherwise outlive the scene objects.
  user->currentStage += 1;
  StageManager::savedLastLevelPassed = -1;
  user->Restart();
}

void UIDebug::ChangeBodyColor() {
  enemyColorPreset = Next(enemyColorPreset, Tuning().debugEnemyColors.size());
  // Repaints the enemies present at this moment; one that appears later is not touched by this
  // call.
  PaintEnemies(false, enemyColorPreset);
  RefreshValues();
}

void UIDebug::ChangeBigEnemyColor() {
  bigEnemyColorPreset = Next(bigEnemyColorPreset, Tuning().debugEnemyColors.size());
  PaintEnemies(true, bigEnemyColorPreset);
  RefreshValues();
}

void UIDebug::PaintEnemies(bool big, int index) {
  const auto& colors = Tuning().debugEnemyColors;
  // With no colours listed, Next still yields 0, and this check makes the press do nothing.
  if (index < 0 || index >= static_cast<int>(colors.size())) return;
  const Color color = colors[static_cast<std::size_t>(index)];
  for (Enemy* enemy : SceneManager::FindAll<Enemy>()) {
    // The object's name alone decides the size class, and the match is case-sensitive at any
    // position: "EnemyBig2" counts as big, "bigger" does not. Renaming an enemy object can move it
    // to the other group.
    const bool isBig = enemy->sceneObject().name().find(kBigMark) != std::string::npos;
    if (isBig != big) continue;
    for (const Ref<MeshRenderer>& body : enemy->mesh)
      if (body) body->material().SetColor(color);
  }
}

void UIDebug::ChangeBackgroundColor() {
  backgroundPreset = Next(backgroundPreset, Tuning().styles.size());
  RefreshValues();
  if (Level::instance) Level::instance->ChangeBackground(backgroundPreset);
}

void UIDebug::ChangeKnife() {
  if (User::instance && User::instance->fighter) User::instance->fighter->SpawnKnife();
}

void UIDebug::ChangeBuster() {
  const int count = BoosterCount();
  // Read afresh on each press, so the stored number wins over the member.
  numBuster = Prefs::GetInt(PersistentKeys::kNumBuster, 0);
  // A stored number the booster list no longer has (boosters removed from
  // the game, or a damaged store) starts the cycle over.
  if (numBuster < -1 || numBuster >= count) numBuster = 0;
  // Applied before moving on. With three boosters and 0 stored, four presses apply 0, 1, 2 and
  // then -1, which removes the booster, and store 1, 2, -1 and 0. The read-out thus names the
  // booster the next press will apply, not the one in hand.
  ApplyBooster(numBuster);
  numBuster = numBuster < count - 1 ? numBuster + 1 : -1;
  Prefs::SetInt(PersistentKeys::kNumBuster, numBuster);
  RefreshValues();
}

void UIDebug::ApplyBooster(int index) {
  BoostersManager* manager = BoostersManager::instance;
  if (!manager) return;
  // Just -1 switches the booster off. Other numbers outside the list are ignored, which covers an
  // empty list, where ChangeBuster can pass 0.
  if (index == -1) {
    manager->DeactivateBooster(false, true);
  } else if (index >= 0 && index < static_cast<int>(manager->boosters.size())) {
    manager->SetBooster(manager->boosters[static_cast<std::size_t>(index)].get(), false);
  }
}

int UIDebug::BoosterCount() {
  return BoostersManager::instance ? static_cast<int>(BoostersManager::instance->boosters.size()) : 0;
}

void UIDebug::ToggleAds() {
  if (ADManager* ads = ADManager::instance.Get()) {
    ads->enableAds = !ads->enableAds;
    // Runs in both directions, not merely when advertisements go off.
    ads->DisableBanner();
  }
  RefreshValues();
}

// Reads the indices as they stand, so callers change them first. It also works without a User or
// managers, showing "none" or "absent" for what is not there.
void UIDebug::RefreshValues() {
  const Settings& tuning = Tuning();
  SetValue(cameraValue, OfCount(devCameraPreset, tuning.presets.size()));
  SetValue(enemyColorValue, OfCount(enemyColorPreset, tuning.debugEnemyColors.size()));
  SetValue(bigEnemyColorValue, OfCount(bigEnemyColorPreset, tuning.debugEnemyColors.size()));
  SetSwatch(enemyColorSwatch, tuning.debugEnemyColors, enemyColorPreset);
  SetSwatch(bigEnemyColorSwatch, tuning.debugEnemyColors, bigEnemyColorPreset);
  SetValue(backgroundValue, OfCount(backgroundPreset, tuning.styles.size()));
  const int boosters = BoosterCount();
  // The range is tested here because OfCount would turn -1 into "0/3".
  SetValue(busterValue, numBuster >= 0 && numBuster < boosters ? OfCount(numBuster, static_cast<std::size_t>(boosters))
                                                                 : "none");
  const ADManager* ads = ADManager::instance.Get();
  SetValue(adsValue, !ads ? "absent" : ads->enableAds ? "on" : "off");
}

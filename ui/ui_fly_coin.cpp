/*
 * Sends coins from its image to the counter through UIEffects and refreshes the coin label shortly
 * after.
 */
#include "ui/ui_fly_coin.h"

#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "ui/ui_effects.h"
#include "ui/ui_manager.h"

using namespace platform;

void UIFlyCoin::Reflect(FieldVisitor& v) { Field(v, "image", image); }

void UIFlyCoin::FlyCoins(int coins) {
  UIEffects* effects = UIEffects::instance.Get();
  UIManager* manager = UIManager::instance;
  Image* source = image.Get();
  Image* counter = manager ? manager->coinsIcon.Get() : nullptr;
  if (!effects || !source || !counter) return;
  effects->FlyCoins(source->rectTransform(), counter->rectTransform(), coins, 1.0f, source->sprite(), 0.1f,
                    std::nullopt, 0.0f, 0.0f);
  // With a 1 s flight the first coin lands at 1.1 s, so the label is refreshed a little earlier.
  // The manager is looked up again as it may be gone by then.
  Tweens::DelayedCall(0.85f, [] {
    if (UIManager* ui = UIManager::instance) ui->UpdateMoneyText(true, false, -1, 1.0f);
  }).SetTarget(Id());
}

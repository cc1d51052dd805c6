/*
 * Plays the end of a stage as timed tweens and callbacks. FinishMenu fills the win panel, prepares
 * the skin bar and starts WinSequence, which reads that bar to decide whether the continue button
 * or the gift comes next. WinNext and GetTreasure are the two ways out; MoveOn lets only the first
 * of them through, and both lead to LeaveWin. FailMenu and FailNext form a shorter path without
 * reward or chest room. Delayed steps check their references or look objects up afresh, as the
 * screen may be gone when they run.
 */
#include "ui/ui_finish.h"

#include <algorithm>
#include <string>

#include "core/audio_handler.h"
#include "core/user.h"
#include "platform/haptics/haptics.h"
#include "platform/math/random.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/ui_chest_room.h"
#include "progression/ui_exposed_gift.h"
#include "progression/ui_shop.h"
#include "progression/ui_shop_slot.h"
#include "progression/ui_skin_progress.h"
#include "services/ad_manager.h"
#include "stages/level.h"
#include "ui/ui_effects.h"
#include "ui/ui_game.h"
#include "ui/ui_manager.h"

using namespace platform;

void UIFinish::Reflect(FieldVisitor& v) {
  UIScreen::Reflect(v);
  Field(v, "skinProgress", skinProgress);
  Field(v, "skinScreen", skinScreen);
  Field(v, "killsGroup", killsGroup);
  Field(v, "killsText", killsText);
  Field(v, "moneysGroup", moneysGroup);
  Field(v, "moneysText", moneysText);
  Field(v, "winScreen", winScreen);
  Field(v, "failScreen", failScreen);
  Field(v, "winButton", winButton);
  Field(v, "loseButton", loseButton);
  Field(v, "levelComplete", levelComplete);
  Field(v, "confetti", confetti);
  Field(v, "flyingCoins", flyingCoins);
}

// The screen's own object is tested first, because a panel keeps its own active flag while the
// screen around it is off.
std::string_view UIFinish::OpenPanel() const {
  if (!sceneObject().activeSelf()) return "none";
  if (winScreen && winScreen->sceneObject().activeSelf()) return "win";
  if (failScreen && failScreen->sceneObject().activeSelf()) return "fail";
  return "none";
}

void UIFinish::ShowFaded(float seconds) {
  sceneObject().SetActive(true);
  if (!canvas) return;
  Tweens::Kill(canvas->Id());
  canvas->SetInteractable(true);
  canvas->SetAlpha(0.0f);
  UiTweens::FadeTo(*canvas, 1.0f, seconds);
}

void UIFinish::FadeOutGameDisplay(float seconds) {
  UIGame* game = manager() ? manager()->gameModule.Get() : nullptr;
  if (!game) return;
  if (game->canvas) UiTweens::FadeTo(*game->canvas, 0.0f, seconds);
}

void UIFinish::FinishMenu() {
  if (failScreen) failScreen->sceneObject().SetActive(false);
  if (winScreen) winScreen->sceneObject().SetActive(true);
  if (winButton) winButton->onClick.Add(*this, [this] { WinNext(); });
  const int kills = Level::instance ? Level::instance->countKillEnemy : 0;
  if (killsText) killsText->SetText("x" + std::to_string(kills));
  ShowFaded(0.35f);
  FadeOutGameDisplay(0.25f);
  // The balances come back so the reward can be seen landing in them.
  if (manager() && manager()->moneyText) UiTweens::FadeTo(*manager()->moneyText, 1.0f, 0.35f);
  // The counter has already moved past the won stage, so it is shown as it stands; FailMenu adds 1
  // because a loss leaves it alone. With 4 stored during play, a win stores 5 and shows LEVEL 5,
  // and a loss shows LEVEL 5 as well.
  const int stage = User::instance ? User::instance->currentStage : 0;
  if (levelComplete) levelComplete->SetText("LEVEL " + std::to_string(stage) + " COMPLETED");
  // Has to come before WinSequence, which looks at whether the bar is active and how full it will
  // get.
  InitializeSkinUnlock();
  WinSequence(RewardFor(kills));
  Haptics::Medium();
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("UI_Boosters_win");
  ThrowConfetti();
}

void UIFinish::InitializeSkinUnlock() {
  if (!skinProgress) return;
  UIShop* shop = UIShop::Running();
  const int stage = User::instance ? User::instance->currentStage : 0;
  const UIShop::LevelSkinSpan span = shop ? shop->GetLevelSkinSpan(stage) : UIShop::LevelSkinSpan{};
  if (!span.pending) {
    skinProgress->sceneObject().SetActive(false);
    return;
  }
  skinProgress->sceneObject().SetActive(true);
  skinProgress->InitializeProgress(span.start, span.step, span.pending->item);
  // One subscription is enough however often the panel opens; a second would call GetTreasure
  // twice for one full bar.
  if (!listensToBar_) {
    skinProgress->onProgressComplete.Add(*this, [this](HC::Core::ISkin& skin) { GetTreasure(skin); });
    listensToBar_ = true;
  }
}

void UIFinish::WinSequence(int moneys) {
  auto popIn = [](RectTransform* rect, float seconds) {
    // Set to zero while the timeline is built, so the element is out of sight until its turn
    // comes.
    rect->transform().SetLocalScale(Vec3(0.0f));
    return Tweens::Scale(rect->transform(), 1.0f, seconds).SetEase(Ease::OutBack);
  };
  // Only an active bar counts; InitializeSkinUnlock hides it when no skin is pending. Its two
  // values are added before the bar moves: 0.75 and 0.25 reach 1, so the gift follows, while 0.5
  // and 0.25 do not. The tolerance absorbs float rounding.
  UISkinProgress* bar = skinProgress && skinProgress->sceneObject().activeSelf() ? skinProgress.Get() : nullptr;
  // A bar this win fills up leads to the gift, not to the continue button.
  const bool giftFollows =
      bar && bar->itemProgressValue + bar->progressValue >= 1.0f - UISkinProgress::kFullTolerance;
  Sequence s = Tweens::NewSequence();
  if (bar) {
    if (auto* rect = bar->GetComponent<RectTransform>()) s.Insert(0.3f, popIn(rect, 0.4f));
  }
  if (killsGroup) s.Insert(0.7f, popIn(killsGroup.Get(), 0.4f));
  if (moneysGroup) s.Insert(0.7f, popIn(moneysGroup.Get(), 0.4f));
  // The reward is credited here and not on opening, so the sequence has to run at least this far.
  // The label counts from 1, or from 0 when nothing was earned: 5 kills run from +1 to +25.
  s.InsertCallback(0.9f, [self = Ref<UIFinish>(this), moneys] {
    if (!self) return;
    if (self->moneysText) UIEffects::TextCounter(*self->moneysText, std::min(1, moneys), moneys, 0.5f, "", "+");
    if (User* user = User::instance) user->AddMoneys(moneys, MoneyType::MainCurrency, 0.5f);
    if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip("UI_count_money");
    if (moneys > 0) self->FlyCoins();
  });
  if (bar) {
    s.InsertCallback(1.5f, [self = Ref<UIFinish>(this)] {
      if (self && self->skinProgress && self->skinProgress->sceneObject().activeSelf())
        self->skinProgress->ProgressNext(0.75f, false);
    });
  }
  if (winButton) winButton->transform().SetLocalScale(Vec3(0.0f));
  if (!giftFollows) {
    s.InsertCallback(2.0f, [self = Ref<UIFinish>(this)] {
      if (self) self->PopInWinButton(0.5f);
    });
  } else {
    // Should the gift not come after all, the player can still go on.
    s.InsertCallback(2.6f, [self = Ref<UIFinish>(this)] {
      // `movingOn_` is set once GetTreasure has taken over, which keeps the button from popping in
      // behind the gift.
      if (self && !self->movingOn_) self->PopInWinButton(0.5f);
    });
  }
  // Interface motion keeps its pace whatever the game's time scale.
  s.SetUpdate(true).SetTarget(Id());
}

void UIFinish::PopInWinButton(float seconds) {
  if (!winButton) return;
  Transform& button = winButton->transform();
  button.SetLocalScale(Vec3(0.0f));
  Tweens::Scale(button, 1.0f, seconds).SetEase(Ease::OutBack).SetUpdate(true);
}

// A latch shared by WinNext and GetTreasure: a double click, or a gift arriving after the click,
// finds it set and does nothing. It is not reset here, as Restart reloads the scene.
bool UIFinish::MoveOn() {
  if (movingOn_) return false;
  movingOn_ = true;
  return true;
}

void UIFinish::GetTreasure(HC::Core::ISkin& skin) {
  if (!MoveOn()) return;
  if (canvas) {
    canvas->SetInteractable(false);
    Tweens::Kill(canvas->Id());
    UiTweens::FadeTo(*canvas, 0.0f, 0.35f);
  }
  // Captures nothing and ends in a static method, so it works even if this screen is gone. Its
  // 0.35 s match the fade above.
  auto next = [] { Tweens::DelayedCall(0.35f, [] { LeaveWin(0.15f); }); };
  if (!skinScreen) {
    next();
    return;
  }
  // Subscribed before the gift opens, so its closing cannot be missed.
  skinScreen->onGiftClose.Add(*this, next);
  skinScreen->EnableGift(&skin);
}

void UIFinish::WinNext() {
  if (!MoveOn()) return;
  if (canvas) canvas->SetInteractable(false);
  Haptics::Medium();
  if (winButton)
    if (auto* group = winButton->GetComponent<CanvasGroup>()) UiTweens::FadeTo(*group, 0.0f, 0.25f);
  Tweens::DelayedCall(0.35f, [] { LeaveWin(0.35f); });
}

void UIFinish::LeaveWin(float restartDelay) {
  // Passed along as a callback through chest room and ad, which may finish much later, so User and
  // its UIManager are looked up again at that point. `restartDelay` is captured by value to
  // outlive this call.
  auto next = [restartDelay] {
    ADManager::ShowInterstitialAd("finish_screen", [restartDelay] {
      if (User::instance && User::instance->UIManager) User::instance->UIManager->Restart(restartDelay);
    });
  };
  UIManager* ui = User::instance ? User::instance->UIManager.Get() : nullptr;
  if (ui && ui->chestRoom) {
    ui->chestRoom->OpenIfKeys(next);  // runs `next` at once without three keys
  } else {
    next();
  }
}

void UIFinish::FailMenu(bool instant) {
  if (winScreen) winScreen->sceneObject().SetActive(false);
  if (failScreen) failScreen->sceneObject().SetActive(true);
  const int stage = User::instance ? User::instance->currentStage : 0;
  if (levelComplete) {
    levelComplete->SetText("LEVEL " + std::to_string(stage + 1) + " FAILED");
    levelComplete->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  }
  if (instant) {
    sceneObject().SetActive(true);
    if (canvas) {
      canvas->SetInteractable(true);
      canvas->SetAlpha(1.0f);
    }
    if (loseButton) {
      Transform& button = loseButton->transform();
      button.SetLocalScale(Vec3(0.0f));
      Tweens::Scale(button, 1.0f, 0.35f).SetDelay(0.25f).SetEase(Ease::OutBack).SetUpdate(true);
    }
  } else {
    ShowFaded(0.35f);
  }
  FadeOutGameDisplay(0.45f);
  Haptics::Medium();
}

// Unlike the win path, this does not wait for the ad: no callback is given and the restart is
// asked for right away, its 0.25 s delay leaving time for the button's fade.
void UIFinish::FailNext() {
  ADManager::ShowInterstitialAd("fail_screen", nullptr);
  if (canvas) canvas->SetInteractable(false);
  if (loseButton)
    if (auto* group = loseButton->GetComponent<CanvasGroup>()) UiTweens::FadeTo(*group, 0.0f, 0.25f);
  if (manager()) manager()->Restart(0.25f);
}

void UIFinish::ThrowConfetti() {
  if (!confetti) return;
  // Pieces burst up from below the panel and tumble down past the screen.
  static constexpr std::uint32_t kColours[] = {0xFFC93C, 0xEF4444, 0x22C55E, 0x3B82F6, 0xA855F7, 0xF97316};
  Random& rng = Random::Global();
  for (const auto& child : confetti->sceneObject().children()) {
    auto* piece = child->GetComponent<RectTransform>();
    auto* image = child->GetComponent<Image>();
    if (!piece || !image) continue;
    const auto colour = kColours[rng.Range(0, 6)];
    // Splits 0xRRGGBB into channels from 0 to 1: 0xFFC93C gives 255, 201 and 60, so about 1.0,
    // 0.79 and 0.24.
    image->SetColor({((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f, 1});
    const Vec2 start(rng.Range(-120.0f, 120.0f), -200.0f);
    const Vec2 peak(rng.Range(-520.0f, 520.0f), rng.Range(500.0f, 900.0f));
    const float delay = rng.Range(0.0f, 0.25f);
    piece->SetAnchoredPosition(start);
    piece->transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
    child->SetActive(true);
    Sequence s = Tweens::NewSequence();
    s.Append(UiTweens::AnchorPosTo(*piece, peak, 0.6f).SetEase(Ease::OutQuad));
    s.Append(UiTweens::AnchorPosTo(*piece, Vec2(peak.x + rng.Range(-150.0f, 150.0f), -1400.0f),
                                   rng.Range(1.6f, 2.4f))
                 .SetEase(Ease::InQuad));
    // Runs beside the two moves from time 0. The moves last 0.6 s plus 1.6 to 2.4 s, so with the
    // 2.6 s turn a piece is hidden 2.6 to 3.0 s after its delay.
    s.Insert(0.0f, Tweens::RotateLocal(piece->transform(), Vec3(0, 0, rng.Range(-900.0f, 900.0f)), 2.6f,
                                       RotateMode::LocalAxisAdd));
    s.SetDelay(delay).SetUpdate(true).SetTarget(piece->Id()).OnComplete([object = Ref<RectTransform>(piece)] {
      if (object) object->sceneObject().SetActive(false);
    });
  }
}

void UIFinish::FlyCoins() {
  Image* counter = manager() ? manager()->coinsIcon.Get() : nullptr;
  if (!flyingCoins || !counter || !moneysText) return;
  // From the reward to the balance's icon, in the holder's own space.
  const Transform& space = flyingCoins->transform();
  // World positions become holder coordinates and are used directly as anchored positions, which
  // fits coins anchored at the holder's origin.
  const Vec3 from = space.InverseTransformPoint(moneysText->transform().position());
  const Vec3 to = space.InverseTransformPoint(counter->transform().position());
  Random& rng = Random::Global();
  float delay = 0.0f;
  // The holder's children set the number of coins, not the reward. Each takes 0.15 + 0.55 = 0.7 s
  // and starts 0.05 s after the one before, so the tenth lands after 0.45 + 0.7 = 1.15 s.
  for (const auto& child : flyingCoins->sceneObject().children()) {
    auto* coin = child->GetComponent<RectTransform>();
    if (!coin) continue;
    const Vec2 start(from.x + rng.Range(-60.0f, 60.0f), from.y + rng.Range(-40.0f, 40.0f));
    coin->SetAnchoredPosition(start);
    coin->transform().SetLocalScale(Vec3(0.0f));
    child->SetActive(true);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(coin->transform(), 1.0f, 0.15f).SetEase(Ease::OutBack));
    s.Append(UiTweens::AnchorPosTo(*coin, Vec2(to.x, to.y), 0.55f).SetEase(Ease::InQuad));
    s.SetDelay(delay).SetUpdate(true).SetTarget(coin->Id()).OnComplete([object = Ref<RectTransform>(coin)] {
      if (!object) return;
      object->sceneObject().SetActive(false);
      Haptics::Light();
    });
    delay += 0.05f;
  }
}

/*
 * Offers up to three boosters in return for a rewarded video and grants one per visit. Show draws
 * the tiles through LoadBoosters; either WatchAD then plays a video, and its callback closes the
 * offers and picks a random tile or the numbered one. After the win effect, Grant activates the
 * booster and hides the screen. The name of a tile's scene object is the booster's name, and that
 * is what links a tile back to its booster. The stage stored on hiding keeps the screen from
 * opening twice for one stage.
 */
#include "progression/ui_boosters.h"

#include <algorithm>
#include <cmath>

#include "core/audio_handler.h"
#include "core/persistent_keys.h"
#include "core/user.h"
#include "core/utilities.h"
#include "platform/math/random.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/boosters_manager.h"
#include "progression/ui_counter_manager.h"
#include "services/ad_manager.h"
#include "ui/ui_effects.h"
#include "ui/ui_perfect_button.h"
#include "ui/ui_selectable_item.h"

using namespace platform;

namespace {

constexpr const char* kPlacement = "booster_screen";

void PlaySound(const char* name) {
  if (AudioHandler* audio = AudioHandler::instance.Get()) audio->PlayClip(name);
}

int CurrentStage() { return User::instance ? User::instance->currentStage : 0; }

// Kills the group's running tween first: a fade-in still waiting out its delay would otherwise
// bring the group back. Input goes off at once, so taps during the 0.35 s fade do nothing.
void FadeOut(CanvasGroup* group) {
  if (!group) return;
  Tweens::Kill(group->Id());
  group->SetInteractable(false);
  UiTweens::FadeTo(*group, 0.0f, 0.35f);
}

// The scale drops to zero right away, so the object is invisible during the delay too. The tween
// is returned so that a caller can chain onto its end.
Tween PopIn(Transform& t, float to, float delay) {
  t.SetLocalScale(Vec3(0.0f));
  return Tweens::Scale(t, to, 0.35f).SetEase(Ease::OutBack).SetDelay(delay);
}

}  // namespace

void UIBoosters::Reflect(FieldVisitor& v) {
  UIScreen::Reflect(v);
  Field(v, "nothanks", nothanks);
  Field(v, "getButtonGroup", getButtonGroup);
  Field(v, "GetButton", GetButton);
  Field(v, "SpecificSelectButtons", SpecificSelectButtons);
  Field(v, "continueButton", continueButton);
  Field(v, "boostersRootWindowRect", boostersRootWindowRect);
  Field(v, "boostersLayout", boostersLayout);
  Field(v, "confetti", confetti);
}

// Being active is not enough: a screen whose canvas has stopped taking input counts as closed.
bool UIBoosters::IsOpen() const { return sceneObject().activeSelf() && canvas && canvas->interactable(); }

void UIBoosters::Show() {
  // Without a user CurrentStage is 0, which equals the default here, so on a fresh store no offer
  // appears.
  if (Prefs::GetInt(PersistentKeys::kLastLevelWhenBoostersShown, 0) == CurrentStage()) return;
  offerTaken_ = false;
  waitingForVideo_ = false;
  sceneObject().SetActive(true);
  if (canvas) {
    canvas->SetInteractable(true);
    canvas->SetAlpha(0.0f);
    // Fully visible at 0.6 + 0.3 = 0.9 s, just when the window starts to pop in.
    UiTweens::FadeTo(*canvas, 1.0f, 0.3f).SetDelay(0.6f);
  }
  if (boostersRootWindowRect) PopIn(boostersRootWindowRect->transform(), 0.9f, 0.9f);
  // The screen may be closed or destroyed within this second, hence the Ref and the second check.
  Tweens::DelayedCall(1.0f, [self = Ref<UIBoosters>(this)] {
    if (self && self->IsOpen()) PlaySound("UI_Boosters_show");
  }).SetTarget(Id());
  // Must come before the loop below, which reads the windows it fills. With three tiles the second
  // pops in at 1.1 s and the third at 1.3 s.
  LoadBoosters();
  // The first tile arrives with the window, the others after it.
  for (std::size_t p = 1; p < boostersWindows.size(); ++p)
    if (boostersWindows[p]) PopIn(boostersWindows[p]->transform(), 1.2f, 0.9f + 0.2f * static_cast<float>(p));
  if (getButtonGroup) {
    getButtonGroup->SetInteractable(true);
    getButtonGroup->SetAlpha(1.0f);
  }
  if (SpecificSelectButtons) {
    SpecificSelectButtons->SetInteractable(true);
    SpecificSelectButtons->SetAlpha(1.0f);
  }
  if (GetButton) {
    GetButton->StopAnimation(false);
    // The pulse waits for the pop to end, at 1.85 s, so that two animations never set the button's
    // scale at once.
    PopIn(GetButton->transform(), 1.0f, 1.5f).OnComplete([button = GetButton] {
      if (button) button->PlayAnimation(true);
    });
  }
  for (auto [group, delay] : {std::pair{nothanks.Get(), 4.0f}, std::pair{continueButton.Get(), 3.0f}}) {
    if (!group) continue;
    group->SetInteractable(true);
    group->SetAlpha(0.0f);
    UiTweens::FadeTo(*group, 1.0f, 0.35f).SetDelay(delay);
  }
}

// The idle sequence loops without end, so it has to be killed here. Storing the current stage
// makes the next Show return early until the stage changes.
void UIBoosters::Hide() {
  idleSeque.Kill();
  UIScreen::Hide();
  Prefs::SetInt(PersistentKeys::kLastLevelWhenBoostersShown, CurrentStage());
}

// Draws a fresh set of tiles: shuffle the boosters, filter them, then take the first three. The
// list holds plain pointers into the manager's boosters and is rebuilt on each call.
void UIBoosters::LoadBoosters() {
  BoostersManager* manager = BoostersManager::instance;
  randomBoosters.clear();
  if (manager)
    for (const auto& b : manager->boosters)
      if (b) randomBoosters.push_back(b.get());
  Utilities::Shuffle(randomBoosters);
  // The booster won at random last time is not offered again at once.
  const std::string last = Prefs::GetString(PersistentKeys::kLastRecivedBooster, "");
  if (!last.empty())
    std::erase_if(randomBoosters, [&last](const Booster* b) { return b->boosterName == last; });
  if (CurrentStage() == kFirstBoosterStage && manager) {
    // The first offer always holds these two, in front.
    std::vector<const Booster*> first;
    for (const char* name : {kFirstOffer, kSecondOffer})
      if (const Booster* b = manager->FindByBoosterName(name)) first.push_back(b);
    // Removing the pair before inserting it prevents duplicates, and brings back one that was
    // dropped as last time's win. From C, second, D, first the list becomes first, second, C, D,
    // and the tiles show the first three.
    std::erase_if(randomBoosters, [&first](const Booster* b) { return std::ranges::find(first, b) != first.end(); });
    randomBoosters.insert(randomBoosters.begin(), first.begin(), first.end());
  }

  idleSeque.Kill();
  idleSeque = Tweens::NewSequence();
  for (const Ref<UISelectableItem>& tile : UIBoosterItems)
    if (tile) Destroy(&tile->sceneObject());
  UIBoosterItems.clear();
  boostersWindows.clear();
  RectTransform* layout = boostersLayout.Get();
  const std::size_t count = std::min<std::size_t>(3, randomBoosters.size());
  for (std::size_t p = 0; p < count && layout && UIBoosterItemPrefab; ++p) {
    const Booster& booster = *randomBoosters[p];
    UISelectableItem* tile = UIBoosterItemPrefab(*layout);
    if (!tile) break;
    // GetRandomBooster and Grant read this name back, so it must stay exactly what
    // FindByBoosterName looks up.
    tile->sceneObject().SetName(booster.boosterName);
    tile->sceneObject().SetActive(true);
    tile->Unselect();
    if (tile->icon && booster.boosterIcon) tile->icon->SetSprite(booster.boosterIcon.shared());
    if (tile->background && booster.boosterBackground) tile->background->SetSprite(booster.boosterBackground.shared());
    if (tile->itemNameText) tile->itemNameText->SetText(booster.boosterName);
    tile->transform().SetLocalScale(Vec3(1.2f));
    boostersWindows.emplace_back(tile->GetComponent<RectTransform>());
    UIBoosterItems.emplace_back(tile);
    // Three tiles flash at 0, 0.75 and 1.5 s; the interval appended after the loop adds the last
    // 0.75 s before the round restarts.
    idleSeque.InsertCallback(0.75f * static_cast<float>(p), [item = Ref<UISelectableItem>(tile)] {
      if (item) item->HighlightSlot(false);
    });
  }
  // The tiles flash in turn, one round every 2.25 s.
  idleSeque.AppendInterval(0.75f).SetLoops(-1, LoopType::Restart).SetUpdate(true).SetTarget(Id());
}

void UIBoosters::WatchAD() {
  if (offerTaken_ || waitingForVideo_) return;
  // Set before the call, so a second tap is ignored, and a callback that came at once could still
  // clear it. A video that is not granted leaves the offers open for another try.
  waitingForVideo_ = true;
  ADManager::ShowRewardedAd(
      [self = Ref<UIBoosters>(this)](bool granted) {
        if (!self) return;
        self->waitingForVideo_ = false;
        if (!granted || self->offerTaken_) return;
        self->CloseOffers();
        self->GetRandomBooster();
      },
      kPlacement);
}

void UIBoosters::WatchAD(int boosterNumber) {
  if (offerTaken_ || waitingForVideo_) return;
  // The number is an index into the tiles as LoadBoosters placed them; with three tiles 0 to 2
  // pass.
  if (boosterNumber < 0 || boosterNumber >= static_cast<int>(UIBoosterItems.size())) return;
  waitingForVideo_ = true;
  ADManager::ShowRewardedAd(
      [self = Ref<UIBoosters>(this), boosterNumber](bool granted) {
        if (!self) return;
        self->waitingForVideo_ = false;
        if (!granted || self->offerTaken_) return;
        self->CloseOffers();
        self->GetBooster(boosterNumber);
      },
      kPlacement);
}

void UIBoosters::CloseOffers() {
  // One booster per visit: every offer goes as soon as one video is granted.
  offerTaken_ = true;
  FadeOut(getButtonGroup.Get());
  FadeOut(SpecificSelectButtons.Get());
  if (GetButton) GetButton->StopAnimation(true);
}

void UIBoosters::GetRandomBooster() {
  idleSeque.Kill();
  if (nothanks) Tweens::Kill(nothanks->Id());
  // Reorders only the list, not the tiles on screen, so taking the front one below is a random
  // draw.
  Utilities::Shuffle(UIBoosterItems);
  FadeOut(getButtonGroup.Get());
  FadeOut(nothanks.Get());
  if (BoostersManager* manager = BoostersManager::instance)
    if (manager->counters) manager->counters->FinishAllActiveTimers();
  if (UIBoosterItems.empty()) return;

  Ref<UISelectableItem> won = UIBoosterItems.front();
  if (CurrentStage() == kFirstBoosterStage)
    for (const Ref<UISelectableItem>& tile : UIBoosterItems)
      if (tile && tile->sceneObject().name() == kFirstOffer) won = tile;
  // The run ends on its last item: the won tile goes last.
  std::vector<Ref<UISelectableItem>> run;
  for (const Ref<UISelectableItem>& tile : UIBoosterItems)
    if (tile != won) run.push_back(tile);
  // With tiles A, B, C and A won, the run is B, C, A.
  run.push_back(won);
  UIEffects::PlayRandomItemsPickAnimation(
      *this, run,
      [self = Ref<UIBoosters>(this), won] {
        if (!self || !won) return;
        PlaySound("UI_Boosters_win");
        won->Select();
        // LoadBoosters leaves this name out of the next draw. GetBooster does not store it, so a
        // booster chosen by number can be offered again.
        Prefs::SetString(PersistentKeys::kLastRecivedBooster, won->sceneObject().name());
        self->ThrowConfetti(*won);
        // The confetti is over after 1.1 s, so the screen closes just after it.
        Tweens::DelayedCall(1.2f, [self, won] {
          if (self) self->Grant(won);
        }).SetTarget(self->Id());
      },
      0.5f, 2.0f, 3.5f, Ease::InSine);
}

void UIBoosters::GetBooster(int boosterNumber) {
  idleSeque.Kill();
  if (BoostersManager* manager = BoostersManager::instance)
    if (manager->counters) manager->counters->FinishAllActiveTimers();
  FadeOut(SpecificSelectButtons.Get());
  // Stored before the grant, so the stage counts as served even if the screen goes away during the
  // delay below.
  Prefs::SetInt(PersistentKeys::kLastLevelWhenBoostersShown, CurrentStage());
  if (boosterNumber < 0 || boosterNumber >= static_cast<int>(UIBoosterItems.size())) return;
  Ref<UISelectableItem> tile = UIBoosterItems[static_cast<std::size_t>(boosterNumber)];
  if (!tile) return;
  tile->Select();
  ThrowConfetti(*tile);
  Tweens::DelayedCall(1.2f, [self = Ref<UIBoosters>(this), tile] {
    if (self) self->Grant(tile);
  }).SetTarget(Id());
}

// Starts the booster and its timer by the tile's name, then closes the screen. A tile destroyed
// during the delay grants nothing.
void UIBoosters::Grant(Ref<UISelectableItem> tile) {
  if (!tile) return;
  const std::string name = tile->sceneObject().name();
  if (BoostersManager* manager = BoostersManager::instance) {
    manager->SetBooster(manager->FindByBoosterName(name), true);
    if (manager->counters) manager->counters->RunTimer(name, 0.0f);
  }
  Hide();
}

void UIBoosters::ThrowConfetti(UISelectableItem& tile) {
  RectTransform* holder = confetti.Get();
  if (!holder) return;
  // A ring of pieces bursts out of the tile's middle, spins and fades.
  holder->transform().SetPosition(tile.transform().position());
  // As the last sibling the holder is drawn over the tiles.
  holder->transform().SetAsLastSibling();
  static constexpr std::uint32_t kColours[] = {0xFFC93C, 0xF472B6, 0x34D399, 0x60A5FA, 0xFB923C};
  Random& rng = Random::Global();
  const auto& pieces = holder->sceneObject().children();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    auto* rect = pieces[i]->GetComponent<RectTransform>();
    auto* image = pieces[i]->GetComponent<Image>();
    if (!rect || !image) continue;
    // Each piece gets its own slice of the circle and lands somewhere in its first 80 percent, so
    // directions vary but never cross. With 10 pieces a slice is 36 degrees, and piece 3 flies
    // between 108 and 136.8.
    const float angle = 6.2831853f * (static_cast<float>(i) + rng.Range(0.0f, 0.8f)) / static_cast<float>(pieces.size());
    const float reach = rng.Range(220.0f, 420.0f);
    const std::uint32_t c = kColours[i % 5];
    // Splits 0xRRGGBB into parts from 0 to 1: 0xFFC93C gives 1.0, 0.79 and 0.24.
    image->SetColor({((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f});
    rect->SetAnchoredPosition({0, 0});
    pieces[i]->SetActive(true);
    // Ends a burst still running on this piece, which would otherwise pull against the new one. It
    // is found by the id set as target below.
    Tweens::Kill(rect->Id());
    Sequence burst = Tweens::NewSequence();
    burst.Append(UiTweens::AnchorPosTo(*rect, Vec2(std::cos(angle), std::sin(angle)) * reach, 0.55f)
                     .SetEase(Ease::OutCubic));
    burst.Join(Tweens::RotateLocal(rect->transform(), Vec3(0, 0, rng.Range(-540.0f, 540.0f)), 1.1f,
                                   RotateMode::LocalAxisAdd));
    // The flight takes 0.55 s, the spin 1.1 s, and the fade runs from 0.5 to 1.1 s, so spin and
    // fade end together and the piece is switched off for reuse.
    burst.Insert(0.5f, UiTweens::FadeTo(*image, 0.0f, 0.6f));
    burst.SetUpdate(true).SetTarget(rect->Id()).OnComplete([piece = Ref<RectTransform>(rect)] {
      if (piece) piece->sceneObject().SetActive(false);
    });
  }
}

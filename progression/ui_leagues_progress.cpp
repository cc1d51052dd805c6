/*
 * Turns a stage number counted from 0 into a league and a place in that league, and shows that
 * place as a row of points with keys at certain stages. InitializeUI computes the position through
 * CalculateLeagues, paints the reached points and lets the current one blink. After a win
 * ProgressTo fills that point and moves the blinking on to the next. Both work from the stored
 * `level`, which counts from 1, so InitializeUI has to run before ProgressTo.
 */
#include "progression/ui_leagues_progress.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/assets/template.h"
#include "platform/log/log.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

namespace {
// Places in a league counted from 1. As an index from 0 the same number means the point after it,
// which InitializeUI relies on.
constexpr int kKeyPoints[3] = {5, 10, 14};
}

bool UILeaguesProgress::IsKeyPoint(int levelInLeague) {
  return std::find(std::begin(kKeyPoints), std::end(kKeyPoints), levelInLeague) != std::end(kKeyPoints);
}

void UILeaguesProgress::Reflect(FieldVisitor& v) {
  Field(v, "levelsPointsFill", levelsPointsFill);
  Field(v, "keysDone", keysDone);
  Field(v, "labels", labels);
  Field(v, "levelText", levelText);
  Field(v, "layout", layout);
  Field(v, "stagesInLeague", stagesInLeague);
  Field(v, "currentSkin", currentSkin);
  Field(v, "nextSkin", nextSkin);
}

// Takes the league lengths off the stage count one after another. With lengths {5, 10} and
// currentLevel 17, n starts at 18; taking off 5 leaves 13, taking off 10 leaves 3. That is two
// leagues on, level 3 of 10.
UILeaguesProgress::LeaguePosition UILeaguesProgress::Locate(const std::vector<int>& stagesInLeague,
                                                            int currentLevel) {
  LeaguePosition p;
  int n = currentLevel + 1;
  if (stagesInLeague.empty()) {
    p.level = n;
    p.stagesInThisLeague = n;
    return p;
  }
  std::size_t i = 0;
  // A league length below 1 would never end the walk: count it as 1.
  auto length = [&](std::size_t k) { return std::max(1, stagesInLeague[k]); };
  // Strictly less: with a length of 5 and n = 5 the walk stops at level 5, the league's last
  // stage, and not at level 0 of the next.
  while (length(i) < n) {
    ++p.league;
    n -= length(i);
    // Stays on the last entry, so its length repeats for every league after the listed ones.
    if (i + 1 < stagesInLeague.size()) ++i;
  }
  p.level = n;
  p.stagesInThisLeague = length(i);
  return p;
}

// Only computes the place; unlike CalculateLeagues it leaves the stored league and level alone.
int UILeaguesProgress::GetLevelInLeague(int levelIndex) const { return Locate(stagesInLeague, levelIndex).level; }

// A point is a fill image inside a holder: the image is faded, the holder is scaled and hidden.
// Gives null for an index out of range, an empty entry or an image without a parent.
RectTransform* UILeaguesProgress::HolderOf(int point) const {
  if (point < 0 || point >= static_cast<int>(levelsPointsFill.size())) return nullptr;
  Image* image = levelsPointsFill[static_cast<std::size_t>(point)].Get();
  if (!image) return nullptr;
  Transform* holder = image->transform().parent();
  return holder ? holder->sceneObject().GetComponent<RectTransform>() : nullptr;
}

void UILeaguesProgress::CalculateLeagues(int currentLevel) {
  if (stagesInLeague.empty()) log::Error("The league bar has no league lengths; every stage is one league");
  const LeaguePosition p = Locate(stagesInLeague, currentLevel);
  league += p.league;
  level = p.level;
  levelNumbers_.assign(static_cast<std::size_t>(p.stagesInThisLeague), 0);
  // Stage indices of this league, counted from 0. For currentLevel 17 at level 3 the first is 17 +
  // 1 - 3 = 15, and k = 2 gives 17 again.
  for (int k = 0; k < p.stagesInThisLeague; ++k) levelNumbers_[static_cast<std::size_t>(k)] = currentLevel + 1 - level + k;

  // The bar is built with a fixed set of points; those beyond the league's length are hidden.
  for (int point = 0; point < static_cast<int>(levelsPointsFill.size()); ++point)
    if (RectTransform* holder = HolderOf(point)) holder->sceneObject().SetActive(point < p.stagesInThisLeague);

  const int skins = static_cast<int>(stageSkins.size());
  // Brings `league` back into the range of stageSkins, which InitializeUI indexes without a check.
  // With 4 skins, league 9 gives loops = 2 and league = 1.
  if (skins > 0 && league > skins - 1) {
    loops = league / skins;
    if (loops != 0) league -= loops * skins;
  }
}

// Starts two endless tweens, one on the image and one on its holder, so stopping a blink takes a
// kill on both ids. `point` is not checked here; callers must pass a valid index.
void UILeaguesProgress::Blink(int point, float seconds, bool inOutSine, std::optional<float> fromAlpha) {
  Image* image = levelsPointsFill[static_cast<std::size_t>(point)].Get();
  if (!image) return;
  image->SetSprite(currentSprite);
  // Without a start alpha the image pulses between 1 and the alpha it has now.
  if (fromAlpha) image->SetColor({1, 1, 1, *fromAlpha});
  UiTweens::FadeTo(*image, 1.0f, seconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  if (RectTransform* holder = HolderOf(point))
    Tweens::Scale(holder->transform(), 1.1f, seconds)
        .SetEase(inOutSine ? Ease::InOutSine : Ease::OutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
}

void UILeaguesProgress::InitializeUI(int currentLevel) {
  for (auto& point : levelsPointsFill)
    if (point) point->SetColor({1, 1, 1, 0});
  // The point ProgressTo set blinking last time. Its loops never end by themselves, so they are
  // killed and the scales restored before the bar is painted anew.
  if (Image* current = currentLevelImage.Get()) {
    current->SetSprite(completeSprite);
    Tweens::Kill(current->Id());
    if (Transform* holder = current->transform().parent()) {
      Tweens::Kill(holder->Id());
      holder->SetLocalScale(Vec3(1.0f));
    }
    current->transform().SetLocalScale(Vec3(1.0f));
  }
  if (levelText) levelText->SetText("LEVEL " + std::to_string(currentLevel + 1));
  // Has to come before everything below, which reads `league`, `level` and the hidden points.
  CalculateLeagues(currentLevel);

  const int skins = static_cast<int>(stageSkins.size());
  if (skins > 0) {
    if (currentSkin) currentSkin->SetSprite(stageSkins[static_cast<std::size_t>(league)]);
    // After the last skin the first is announced: with 4 skins, league 3 shows skin 0 as the next.
    if (nextSkin) nextSkin->SetSprite(stageSkins[static_cast<std::size_t>(league + 1 < skins ? league + 1 : 0)]);
  }
  for (auto& key : keysDone)
    if (key) key->transform().SetLocalScale(Vec3(0.0f));

  const int points = static_cast<int>(levelsPointsFill.size());
  for (int p = 0; p < level && p < points; ++p) {
    if (Image* image = levelsPointsFill[static_cast<std::size_t>(p)].Get()) image->SetColor({1, 1, 1, 1});
    for (int k = 0; k < 3; ++k)
      if (p == kKeyPoints[k] && k < static_cast<int>(keysDone.size()) && keysDone[static_cast<std::size_t>(k)])
        keysDone[static_cast<std::size_t>(k)]->transform().SetLocalScale(Vec3(1.0f));
  }
  if (level - 1 >= 0 && level - 1 < points) Blink(level - 1, 0.3f, false, 0.5f);
}

void UILeaguesProgress::ShowLabelAt(int labelID, int atLevel) {
  if (labelID < 0 || labelID >= static_cast<int>(labels.size()) || !labels[static_cast<std::size_t>(labelID)]) return;
  // atLevel counts from 1 within the league, the points from 0.
  RectTransform* holder = HolderOf(atLevel - 1);
  RectTransform* container = holder ? holder->parentRect() : layout.Get();
  if (!holder || !container) return;
  SceneObject* copy = Instantiate(labels[static_cast<std::size_t>(labelID)]->sceneObject(), &container->transform());
  if (!copy) return;
  // The label shares the points' container but is no point: the layout must
  // leave it where it is put, now and in every later layout pass.
  auto* element = copy->GetComponent<LayoutElement>();
  if (!element) element = &copy->AddComponent<LayoutElement>();
  element->ignoreLayout = true;
  // The holder's position is read just below; without a rebuild it could date from before points
  // were shown or hidden.
  if (layout) LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);
  copy->SetActive(true);
  if (auto* rect = copy->GetComponent<RectTransform>()) {
    // Anchors first: the anchored position is measured from them, so the holder's value only fits
    // with the holder's anchors.
    rect->SetAnchors(holder->anchorMin(), holder->anchorMax());
    rect->SetAnchoredPosition(holder->anchoredPosition() + Vec2(0.0f, 25.0f));
  }
}

void UILeaguesProgress::ProgressTo() {
  const int points = static_cast<int>(levelsPointsFill.size());
  const int p = level - 1;
  if (p >= 0 && p < points) {
    if (Image* image = levelsPointsFill[static_cast<std::size_t>(p)].Get()) {
      // The blink must end first, or it would go on writing the alpha that the fill below
      // animates. The holder may be caught in mid-swing, so its scale is put back to 1.
      Tweens::Kill(image->Id());
      if (RectTransform* holder = HolderOf(p)) {
        Tweens::Kill(holder->transform().Id());
        holder->transform().SetLocalScale(Vec3(1.0f));
      }
      image->SetSprite(completeSprite);
      image->SetColor({1, 1, 1, 0});
      UiTweens::FadeTo(*image, 1.0f, 0.35f).SetDelay(0.5f);
    }
  }
  for (int k = 0; k < 3; ++k)
    if (level == kKeyPoints[k] && k < static_cast<int>(keysDone.size()) && keysDone[static_cast<std::size_t>(k)])
      Tweens::Scale(keysDone[static_cast<std::size_t>(k)]->transform(), 1.0f, 0.4f)
          .SetEase(Ease::OutBack)
          .SetDelay(0.5f)
          .SetUpdate(true);
  // `level` counts from 1, so used as an index it is already the next point. After the last point
  // there is nothing to move on to.
  if (level < points) {
    // Remembered so that the next InitializeUI can stop this blink.
    currentLevelImage = levelsPointsFill[static_cast<std::size_t>(level)];
    const int next = level;
    // The fill ends at 0.5 + 0.35 = 0.85 s, so the next point starts blinking only after it. The
    // Ref covers the bar being destroyed during the wait.
    Tweens::DelayedCall(1.0f, [self = Ref<UILeaguesProgress>(this), next] {
      if (self) self->Blink(next, 0.6f, true, std::nullopt);  // from the alpha it has
    }, true);
  }
}

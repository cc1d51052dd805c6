// UITutorial: the hint overlay of the interface.
//
// On the player's first stage, once the run starts, a white glove presses
// on the stage's target sign (a ripple flashes under the fingertip at each
// press) until the first tap of the run; the touch input then calls HideAll, which also puts the
// target sign away, on every stage. Swipe and figure-eight hints can be
// started by scene events; nothing in a run starts them. Every animation
// counts unscaled time. The glove follows the sign's place on screen while
// it shows.
// Does not: read taps (the touch input does), or come back after HideAll
// within the same scene load.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"
#include "platform/tween/tween.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class Text;
struct Sprite;
}  // namespace platform
class UiBuilder;

class UITutorial : public platform::Component {
 public:
  // Scene references.
  platform::Ref<platform::CanvasGroup> clickAnimationGroup;
  /// The ripple under the fingertip (its object has a rect as well).
  platform::Ref<platform::CanvasGroup> clickWaves;
  /// The swipe hand (with an image); its parent has a canvas group.
  platform::Ref<platform::RectTransform> cursorSwipe;
  platform::Ref<platform::RectTransform> infinityCursor;
  platform::Ref<platform::Text> tutorText;
  /// More objects put away by HideAll.
  std::vector<platform::Ref<platform::SceneObject>> hints;

  /// The tapping hand: the stage sign's own guide when it has one.
  platform::Ref<platform::RectTransform> cursorGuide;
  bool running = false;
  platform::Sequence sequence;
  platform::Sequence swipeSeque;

  std::string_view TypeName() const override { return "UITutorial"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// The tap hint shows on the player's first stage (no stage won yet).
  static bool ShowsOnStage(int currentStage) { return currentStage == 0; }

  void ClickAnimatation();
  void HideAll();
  /// First stage only: a hand swiping one way, with its caption.
  void SwipeOneDirection(bool right);
  void SwipeAnimation(bool transparent);
  void InfinityCursor();

  /// The glove picture (white, dark outline), the fingertip at (0.43, 0.95).
  static std::shared_ptr<const platform::Sprite> GloveSprite();
  static std::shared_ptr<const platform::Sprite> RingSprite();
  /// Builds the overlay under `root` (a stretched element).
  static UITutorial& Build(UiBuilder& ui, platform::RectTransform& root);

 protected:
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void Press();
  platform::CanvasGroup* SwipeGroup() const;
  void ShowSwipeGroup();
};

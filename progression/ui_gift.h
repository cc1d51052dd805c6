// UIGift: a reward screen: a spinning, bouncing gift box, a button that
// plays a rewarded video to open it and a decline link that shows up after
// 3 s. Opening reveals the treasure (a knife skin, as a turning 3D model or
// as its picture; or, without a skin, 300 to 449 coins) and grants it.
// onGiftClose is raised exactly once per showing, when the screen starts to
// close (or at once when the gift cannot be shown); the finish screen moves
// on to the next stage from there.
//
// The box and the 3D treasure live far from the stage on the "UI" layer and
// are drawn by `giftCamera` into `giftWindow`. The box's first child's first
// child holds the parts that shrink away once the lid has come off; its
// animator jumps in place and plays "open" on its trigger. All motion but
// the box's own animation runs on unscaled time.
// Does not: decide when a gift is given (UIFinish does) or what is in it.
#pragma once

#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/skin.h"

namespace platform {
class Animator;
class Button;
class Camera;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace platform
class UIPerfectButton;

class UIGift : public platform::Component {
 public:
  /// The decline link can be used after this many seconds.
  static constexpr float kDeclineDelay = 3.0f;
  /// Coins of a gift without a skin: [kMinCoins, kMaxCoins).
  static constexpr int kMinCoins = 300;
  static constexpr int kMaxCoins = 450;

  platform::Ref<platform::CanvasGroup> group;
  platform::Ref<platform::Text> header;
  platform::Ref<platform::CanvasGroup> buttonCanvas;
  platform::Ref<UIPerfectButton> adButton;
  platform::Ref<platform::Text> noThanks;  ///< carries the decline button
  platform::Ref<platform::SceneObject> gift;  ///< optional
  platform::Ref<platform::Animator> giftAnimator;  ///< optional
  platform::Ref<platform::ParticleSystem> openGiftFX;
  platform::Ref<platform::ParticleSystem> itemFX;
  platform::Ref<platform::CanvasGroup> treasureCanvas;
  platform::Ref<platform::Image> treasureIcon;
  platform::Ref<platform::Image> RubiesIcon;
  platform::Ref<platform::CanvasGroup> rubiesCountGroup;  ///< optional
  platform::Ref<platform::RectTransform> rays;
  platform::Ref<platform::Text> rubiesText;
  platform::Ref<platform::Text> treasureNameText;
  platform::Ref<platform::CanvasGroup> treasureTextCanvas;  ///< optional
  bool treasurePreview = true;
  platform::Ref<platform::Transform> treasurePreviewHolder;
  float showDelay = 0.6f;  ///< seconds from the start of the opening to the reveal
  /// Sees only the "UI" layer; on while the screen is up.
  platform::Ref<platform::Camera> giftCamera;
  /// Where the camera draws on screen.
  platform::Ref<platform::RectTransform> giftWindow;

  // Run time.
  /// The treasure's stored skin name; empty for a coin gift.
  std::string bestTreasure;
  int moneysCount = 0;
  platform::Ref<platform::SceneObject> temporalTreasurePreview;
  platform::Event<> onGiftClose;

  std::string_view TypeName() const override { return "UIGift"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Opens the gift for `treasure` (no skin: a coin gift).
  void EnableGift(HC::Core::ISkin* treasure);
  /// The video button: a rewarded video, placement "gift", then OpenGift.
  void WatchAD();
  /// The video's result: the opening on success, Close otherwise.
  virtual void OpenGift(bool success);
  /// Also the decline link.
  virtual void Close();

  virtual bool IsAvailable() const { return true; }
  virtual std::string GetScreenName() const { return ""; }
  virtual void Reset();
  virtual void InitializeGift(const std::string& headerText);
  virtual void SetSkinSettings();
  virtual void GiveSkinLogic();

  /// On screen, from EnableGift until it has faded away.
  bool IsOpen() const;
  /// The treasure's skin, when the shop has it.
  HC::Core::ISkin* Treasure() const;

 protected:
  void OnEnable() override {}
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Places a 3D copy of the treasure under the holder, when there should be
  /// one and there is none yet: true when it made one.
  bool InstantiatePreview();
  platform::Button* DeclineButton() const;
  /// What the player reads as the skin's name: the shop's title for it.
  static std::string ShownName(const HC::Core::ISkin& skin);

  /// The box's first child's first child: the parts that shrink away.
  platform::Transform* BoxParts() const;

  std::vector<platform::Vec3> partScales_;  ///< the parts' scales before any opening
  platform::Vec3 holderRest_{0.0f};  ///< where the holder rests between its bobs
  bool holderPlaced_ = false;

 private:
  void Reveal();
  void StopBox();

  bool closing_ = false;  ///< Close has run for this showing
};

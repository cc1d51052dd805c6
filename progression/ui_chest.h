// UIChest: one chest of the chest room. Pressed with a key left, it shakes,
// squashes, throws its lid open with a burst of light, spins away and leaves
// what it held: an amount of rubies, or the room's best treasure (a skin).
// All motion runs on unscaled time.
// Does not: decide what it holds (the room does, in GiveTreasure).
#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_events.h"
#include "progression/ui_chest_room.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class UIChest : public platform::Component, public platform::IPointerDownHandler {
 public:
  UIChestRoom::ChestTreasure chestTreasure;
  /// The burst of rays behind the chest when it opens.
  platform::Ref<platform::RectTransform> openEffect;
  platform::Ref<platform::Transform> chest;  ///< the chest model
  platform::Ref<platform::Transform> chestLid;
  platform::Ref<platform::Transform> chestLock;
  platform::Ref<UIChestRoom> chestRoom;
  bool isDone = false;
  platform::Ref<platform::Image> hightlight;
  platform::Ref<platform::CanvasGroup> itemUI;
  platform::Ref<platform::Image> goldIcon;
  platform::Ref<platform::Text> goldText;

  std::string_view TypeName() const override { return "UIChest"; }

  void ShowChest(float delay);
  void ResetChest();
  void HideChest();
  /// Opens the chest when it may be opened; false when the press does nothing.
  bool OpenChest();
  void FillTreasure(std::shared_ptr<const platform::Sprite> icon, int count);
  void OnPointerDown(platform::PointerEventData& data) override;

 private:
  void StopTweens();
};

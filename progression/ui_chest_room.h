// UIChestRoom: the bonus room a won stage opens when the player holds three
// keys: nine closed chests, three keys, one key per chest. Most chests hold
// rubies; one chest per visit may hold the best treasure, a knife skin not yet
// owned, shown in advance at the top. When the keys run out a rewarded video
// gives three more, at most twice; then the room closes. The chance of the
// best treasure rises with each set of keys (11 %, 51 %, then certain), and a
// player in the first nine stages finds it with the last key of a set.
// Every opening is a fresh visit; the extra sets bought count for the scene.
//
// The win flow opens it with OpenIfKeys(onDone): with fewer than three keys
// onDone runs at once; otherwise the room opens and onDone runs when it closes.
// Keys held beyond the visit's three are kept.
// Does not: save by itself mid-visit (the close saves the game).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/event.h"
#include "platform/scene/ref.h"
#include "ui/ui_screen.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace platform
class UIChest;
class UIPerfectButton;
class UIShopSlot;
class UiBuilder;
class UIManager;

class UIChestRoom : public UIScreen {
 public:
  struct ChestTreasure {
    std::string treasureName;
    std::shared_ptr<const platform::Sprite> icon;
    int count = 0;  ///< rubies
  };

  static constexpr int kKeysPerVisit = 3;
  static constexpr int kMaxVideoSets = 2;
  /// Below this stage counter the last key of a set finds the best treasure.
  static constexpr int kGuaranteeStages = 9;
  static inline const std::vector<std::string> kPrizeBans = {
      "Ball_21", "Ball_22", "Ball_23", "Ball_25", "Ball_26", "Ball_27",
      "Ball_28", "Ball_29", "Ball_30", "Ball_31", "Ball_32"};

  platform::Ref<platform::CanvasGroup> chestRoomGroup;
  platform::Ref<platform::CanvasGroup> choseChestGroup;
  platform::Ref<platform::Text> noThanksText;
  platform::Ref<platform::Button> noThanksButton;
  platform::Ref<platform::RectTransform> chestsGrid;
  /// The three key slots; each one's first child is the key itself.
  std::vector<platform::Ref<platform::RectTransform>> keysIcons;
  platform::Ref<platform::Image> bestTreasureIcon;
  platform::Ref<platform::Image> bestRubies;
  platform::Ref<UIPerfectButton> GetKeyAD;
  platform::Ref<platform::CanvasGroup> treasurePopupGroup;
  platform::Ref<platform::RectTransform> treasurePopup;
  platform::Ref<platform::Image> treasurePopupIcon;
  platform::Ref<platform::RectTransform> popupRays;
  std::vector<ChestTreasure> chestTreasures;
  /// Makes one chest under the grid.
  std::function<UIChest*(UIChestRoom&)> chestPrefab;

  bool ready = false;
  int attempt = 0;
  int collectedKeys = 0;
  bool bestRewardDone = false;
  std::vector<platform::Ref<UIChest>> chests;
  platform::Ref<UIShopSlot> bestTreasure;
  platform::Event<> onChestRoomClose;

  std::string_view TypeName() const override { return "UIChestRoom"; }

  /// Opens the room when the player holds three keys; `onDone` runs when it
  /// closes, or at once (false) when it does not open.
  bool OpenIfKeys(std::function<void()> onDone);
  bool IsOpen() const;

  void InitializeChestRoom();
  void Reset() override;
  void OpenChestRoom();
  void GiveTreasure(UIChest& chest);
  void ShowOptions();
  void AddKeys_Watch();
  void AddKeys_Callback(bool success);
  void ClosePopup();
  void CloseChestRoom();

  /// Whether a chest opened now holds the best treasure: the set's luck (a
  /// roll in 0…99 below 11 with the free keys, below 51 with the first bought
  /// set, always with the second), or the last key of a set in the first stages.
  static bool FindsBest(int attempt, int roll, int keysLeft, int currentStage);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  std::function<void()> onDone_;
  int keysHeld_ = 0;  ///< the player's keys when the visit began
  bool closing_ = false;
};

/// Builds the (hidden) chest room under `root`.
UIChestRoom& BuildChestRoomScreen(UiBuilder& ui, platform::RectTransform& root, UIManager& manager);

// UIShopItem: one knife skin of the shop, as the catalogue lists it, and the
// run-time copy each tile keeps (ownership, videos watched).
//
// The designer fields come from the catalogue (Shop/Catalogue.shop). The
// skin's knife is the template Knives/Skins/<id>, or `fallbackPrefab` while
// that does not exist; its tile pictures are Sprites/Skins/<id>.png (owned)
// and Sprites/Skins/<id>_locked.png (a dimmed silhouette). A missing
// picture leaves the icon empty and the tile shows the skin's title instead.
// All persistence is by `name` (the id unless given: the kitchen knife is
// stored as "default").
#pragma once

#include <memory>
#include <string>

#include "platform/assets/template.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "progression/skin.h"

class UIShopSlot;

class UIShopItem : public HC::Core::ISkin {
 public:
  // Designer fields.
  std::string id;     ///< art and template id: "kitchen", "cleaver", ...
  std::string name;   ///< stored name; the id when left empty
  std::string title;  ///< shown on the tile and under the stand
  std::string fallbackPrefab;  ///< knife used while Knives/Skins/<id> is missing
  bool onlyForVideo = false;
  int requiredWatchedVideos = 0;
  bool onlyForPassedLevel = false;
  int requiredLevelToPass = 0;
  platform::Vec3 iconRotation{0.0f};  ///< degrees
  float iconScale = 1.0f;
  float previewScale = 1.0f;
  float weight = 0.0f;  ///< among candidates of a pick, the lowest wins

  // Resolved when the catalogue loads.
  platform::AssetRef<platform::Template> skinPrefab;
  std::shared_ptr<const platform::Sprite> unlockedIcon;
  std::shared_ptr<const platform::Sprite> lockedIcon;

  // Run time (the slot's copy).
  bool unlocked = false;
  platform::Ref<UIShopSlot> usedSlot;
  int videosWatched = 0;
  bool switchedFromLevelToVideo = false;

  void Reflect(platform::FieldVisitor& v);
  /// Fills the name from the id and loads the knife and the pictures.
  void Resolve();

  // ISkin.
  void UnlockSkin(bool unlock) override;
  std::string GetName() const override { return name; }
  std::shared_ptr<const platform::Sprite> GetIcon() const override { return unlockedIcon; }
  platform::SceneObject* InstantiatePreview() const override;
  platform::AssetRef<platform::Template> GetPreview() const override { return skinPrefab; }
  platform::AssetRef<platform::Template> GetPrefab() const override { return skinPrefab; }
  std::shared_ptr<const platform::Sprite> GetAdditionalData(int index) const override;

  /// Owned, not a video skin, not a level skin: what a purchase can pick.
  bool IsAvailableToBuy() const { return !unlocked && !onlyForVideo && !onlyForPassedLevel; }
};

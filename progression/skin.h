// ISkin: a knife skin as the shop, gifts, chests and the skin progress bar
// pass it around: its name, its tile picture and its knife template.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/template.h"
#include "platform/scene/reflect.h"

namespace platform {
class SceneObject;
struct Sprite;
}  // namespace platform

namespace HC::Core {

class ISkin {
 public:
  virtual ~ISkin() = default;
  /// Owns (or no longer owns) the skin, and refreshes its tile.
  virtual void UnlockSkin(bool unlocked) = 0;
  virtual std::string GetName() const = 0;
  /// The picture of the owned skin (none while it has no picture).
  virtual std::shared_ptr<const platform::Sprite> GetIcon() const = 0;
  /// A copy of the knife far from the stage, its model at its origin, unturned.
  virtual platform::SceneObject* InstantiatePreview() const = 0;
  virtual platform::AssetRef<platform::Template> GetPreview() const = 0;
  virtual platform::AssetRef<platform::Template> GetPrefab() const = 0;
  /// Entry 0: the skin's picture for the skin progress bar.
  virtual std::shared_ptr<const platform::Sprite> GetAdditionalData(int index) const = 0;
};

}  // namespace HC::Core

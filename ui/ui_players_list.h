// UIPlayersList: the look of a list of players and the rows it shows: the
// place, a flag, the name with a hobby under it, and the points; the
// player's own row is tinted `playerColor`. Rows alternate between the
// pictures of `playerListSprites` (a plain rounded panel when none).
// Does not: make the people up (Names does) or rank them (the caller does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/reflect.h"

namespace platform {
class RectTransform;
struct Sprite;
}  // namespace platform

class UIPlayersList : public platform::Component {
 public:
  struct Row {
    std::string name;
    std::string hobby;
    std::shared_ptr<const platform::Sprite> flag;
    int points = 0;
    bool isPlayer = false;
  };

  platform::Color playerColor{1.0f, 0.79f, 0.24f, 1.0f};
  platform::Ref<platform::RectTransform> playersList;
  std::vector<platform::AssetRef<platform::Sprite>> playerListSprites;

  std::string_view TypeName() const override { return "UIPlayersList"; }
  void Reflect(platform::FieldVisitor& v) override;

  /// Replaces the rows under `playersList` with `rows`, top to bottom.
  void Show(const std::vector<Row>& rows);
};

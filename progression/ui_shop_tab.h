// UIShopTab: one category tab of the shop: a raised, lit look while it is the
// current category, a flat button otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

class UIShopTab : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> activeTab;
  platform::Ref<platform::Button> button;
  std::vector<platform::Ref<platform::Text>> tabTitles;

  std::string_view TypeName() const override { return "UIShopTab"; }

  /// Titles the tab and makes its button call `onClick` (and nothing else).
  void LoadTab(const std::string& title, std::function<void()> onClick);
  void SetTab(bool active);
};

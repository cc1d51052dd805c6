// UIShopPage: one page of the shop strip: its title ribbon and its tiles in
// grid order (tiles beyond the page's skins stay hidden).
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class UIShopSlot;

class UIShopPage : public platform::Component {
 public:
  float pagePosition = 0.0f;  ///< strip x that shows this page
  platform::Ref<platform::Text> pageName;
  platform::Ref<platform::Image> pageImage;
  platform::Color pageColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<platform::Ref<UIShopSlot>> slots;

  std::string_view TypeName() const override { return "UIShopPage"; }

 protected:
  /// Pops the visible tiles in, one after the other.
  void OnEnable() override;
};

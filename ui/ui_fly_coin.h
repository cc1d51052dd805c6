// UIFlyCoin: sends a burst of coins from its own image into the coin counter
// of the interface, then counts the coin label up to the balance.
// Does not: credit the coins (the caller has done so before).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {
class Image;
}  // namespace platform

class UIFlyCoin : public platform::Component {
 public:
  /// Where the coins start, and the picture they carry.
  platform::Ref<platform::Image> image;

  std::string_view TypeName() const override { return "UIFlyCoin"; }
  void Reflect(platform::FieldVisitor& v) override;

  void FlyCoins(int coins);
};

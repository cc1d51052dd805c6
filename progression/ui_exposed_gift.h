// UIExposedGift: the gift after a won stage whose skin bar is full. The skin
// is on show from the start (a turning 3D copy of the knife when it has one,
// else its picture, with its name); watching the video is what makes it the
// player's and puts it in the hand. Declined, it stays locked.
#pragma once

#include "progression/ui_gift.h"

class UIExposedGift : public UIGift {
 public:
  /// The skin was granted in this showing.
  bool opened = false;

  std::string_view TypeName() const override { return "UIExposedGift"; }

  void Reset() override;
  void SetSkinSettings() override;
  void GiveSkinLogic() override;
  void Close() override;
};

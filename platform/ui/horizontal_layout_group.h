// HorizontalLayoutGroup: children side by side, left to right (see layout_group.h).
// Use: auto& row = o.AddComponent<HorizontalLayoutGroup>(); row.spacing = 20;
// Does not: wrap onto a second row (use GridLayoutGroup).
#pragma once

#include "platform/ui/layout_group.h"

namespace platform {

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

}  // namespace platform

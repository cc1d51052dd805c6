// VerticalLayoutGroup: children one under another, top to bottom (see layout_group.h).
// Use: auto& column = o.AddComponent<VerticalLayoutGroup>(); column.spacing = 20;
// Does not: wrap into a second column (use GridLayoutGroup).
#pragma once

#include "platform/ui/layout_group.h"

namespace platform {

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace platform

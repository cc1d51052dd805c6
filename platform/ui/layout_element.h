// LayoutElement: tells layout groups what size a child wants.
//
// Models: preferred width and height (reference pixels; negative means "not
// set": the group then uses the child's own layout group's preferred size, or
// its current rect size), and ignoreLayout to keep a child out of the
// group's arrangement (it stays where it is placed).
// Use: o.AddComponent<LayoutElement>().preferredWidth = 180;
// Does not: carry minimum or flexible sizes (groups spread spare room evenly
// with childForceExpand instead).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/reflect.h"

namespace platform {

class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1.0f;   ///< reference pixels; < 0 unset
  float preferredHeight = -1.0f;  ///< reference pixels; < 0 unset

  void Reflect(FieldVisitor& v) override {
    Field(v, "ignoreLayout", ignoreLayout);
    Field(v, "preferredWidth", preferredWidth);
    Field(v, "preferredHeight", preferredHeight);
  }
};

}  // namespace platform

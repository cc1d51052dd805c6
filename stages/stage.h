// Stage: marks the root object of every stage template, so the cloned stage
// can be found and told apart from the rest of the game scene.
#pragma once

#include "platform/scene/component.h"

class Stage : public platform::Component {
 public:
  std::string_view TypeName() const override { return "Stage"; }
};

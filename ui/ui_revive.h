// UIRevive: the revive offer after a lost run. It counts the revives used in
// the run, which the level-finish report carries.
#pragma once

#include "ui/ui_screen.h"

class UIRevive : public UIScreen {
 public:
  /// Revives used in this run.
  int revivesCount = 0;

  std::string_view TypeName() const override { return "UIRevive"; }
};

// UIRevive: the revive offer after a lost run. It counts the revives used in
// the run, which the level-finish report carries, and tells whether one
// more can be offered.
#pragma once

#include "platform/os/network.h"
#include "ui/ui_screen.h"

class UIRevive : public UIScreen {
 public:
  /// Revives used in this run.
  int revivesCount = 0;

  /// Whether a revive can be offered: none used yet and the internet in reach.
  bool isReviveReady() const { return revivesCount == 0 && platform::Network::IsReachable(); }

  std::string_view TypeName() const override { return "UIRevive"; }
};

/*
 * Reads the player's position afresh through the User singleton, checking both links before
 * following them.
 */
#include "environment/player_position.h"

#include "characters/player.h"
#include "core/user.h"
#include "platform/scene/transform.h"

std::optional<platform::Vec3> PlayerPosition() {
  if (!User::instance || !User::instance->player) return std::nullopt;
  return User::instance->player->transform().position();
}

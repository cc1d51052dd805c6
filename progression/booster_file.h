// The booster files: Boosters/<name>.booster, JSON with Booster's fields.
//
// Example:
//   {"boosterName": "Frost'em all", "weaponMode": "weapon_shot",
//    "boosterIcon": "Sprites/Boosters/Frost_Em_All", "shellPrefab": "Fighter/Boosters/FreezeShell"}
// The object name (what the active booster is stored under) is the file's
// name unless the file gives "name". Both names end up in stored strings
// that split at '+' and '/', so neither may hold them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/result.h"
#include "progression/booster.h"

/// Reads a booster file; the error names the file and the JSON pointer.
/// `objectName` stands in when the file gives no "name".
platform::Result<std::shared_ptr<const Booster>> ParseBoosterFile(std::string_view text, const std::string& file,
                                                                  const std::string& objectName);
/// Makes Resources load "Booster" assets from .booster files.
void RegisterBoosterLoader();

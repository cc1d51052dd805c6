// Every key the game keeps in the preference store, with its default.
//
// One table so that no two places spell a key differently. Types: int keys
// hold counts and 0/1 switches, strings hold names, timestamps (seconds since
// 1970-01-01 UTC as decimal text) and the composite formats of the timers and
// the shop. Keys are never deleted.
#pragma once

#include <string>

namespace PersistentKeys {

// Game controller.
inline constexpr const char* kMoneys = "moneys";                      // int, 50
inline constexpr int kMoneysDefault = 50;
inline constexpr const char* kSecondoryMoneys = "secondoryMoneys";    // int, 0
inline constexpr const char* kKeys = "Keys";                          // int, 0
inline constexpr const char* kStage = "Stage";                        // int, 0
inline constexpr const char* kKnife = "knife";                        // int, 0
inline constexpr const char* kNickname = "nickname";                  // string
inline constexpr const char* kNicknameDefault = "Player";
inline constexpr const char* kLastLevelNumber = "lastLevelNumber";    // int, -1
inline constexpr int kLastLevelNumberDefault = -1;
inline constexpr const char* kTotalLevelsStarted = "TotalLevelsStarted";  // int, 0
inline constexpr const char* kPreviousTime = "previous_time";         // string timestamp

// What the game controller accepts of the counts it reads back. A damaged or
// hand-edited store must not hand it a value that overflows once it is added
// to (the next stage, a reward); values outside are clamped into range.
inline constexpr int kMaxStage = 1'000'000;        // "Stage", "lastLevelNumber"
inline constexpr int kMaxAmount = 1'000'000'000;   // balances, "Keys", "TotalLevelsStarted"

// Sound and settings (1 = on).
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSounds = "sounds";
inline constexpr const char* kHaptic = "haptic";
inline constexpr int kSwitchDefault = 1;

// Rating prompt.
inline constexpr const char* kRateUsDaysPassed = "RateUs_DaysPassed";  // int, 0
inline constexpr const char* kRateUsTimeStamp = "RateUs_TimeStamp";    // string, ""
inline constexpr const char* kRateUsAttempts = "RateUs_Attempts";      // int, 0

// Upgrades: "UpgradeLevel_" + the upgrade's index, the levels bought (int).
inline constexpr const char* kUpgradeLevelPrefix = "UpgradeLevel_";

// Timers, boosters, skin progress, debug panel.
inline constexpr const char* kUICounters = "UICounters";                          // string, ""
inline constexpr const char* kBooster = "booster";                                // string, ""
inline constexpr const char* kLastRecivedBooster = "LastRecivedBooster";          // string, ""
inline constexpr const char* kLastLevelWhenBoostersShown = "LastLevelWhenBoostersShown";  // int, 0
inline constexpr const char* kNumBuster = "numBuster";                            // int, 0
inline constexpr const char* kUISkinProgress = "UISkinProgress";                  // float, 0

// Shop: per category, "ShopData_" / "SelectedShopSkin_" + the category name.
inline constexpr const char* kShopDataPrefix = "ShopData_";
inline constexpr const char* kSelectedShopSkinPrefix = "SelectedShopSkin_";
inline constexpr const char* kShopDataVideosWatched = "ShopDataVideosWatched";  // string, ""
inline constexpr const char* kShopDataPrices = "ShopDataPrices";                // string, "1"
inline constexpr const char* kShopDataPricesDefault = "1";
inline constexpr const char* kSelectedShopSkinDefault = "default";

/// Default of "ShopData_" + category: "default" for the first category.
inline std::string ShopDataDefault(bool firstCategory) { return firstCategory ? "default" : ""; }

}  // namespace PersistentKeys

/*
 * Sends the game's progress and advertisement steps to the analytics service. The senders keep no
 * state of their own and follow one path: format the log line, where there is one, then pass an
 * event name with a list of key and value pairs to Analytics::Report. Nothing waits for an answer
 * or hands a failure back to the caller. The two level senders also flush after reporting; the
 * others do not.
 */
#include <algorithm>
#include <cctype>

#include "platform/analytics/analytics.h"
#include "platform/log/log.h"
#include "platform/os/network.h"
#include "services/ad_manager.h"

using namespace platform;

namespace {

// The level log lines spell the random flag through this, while the report itself carries the
// plain bool.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Works on its own copy, so the caller's string is untouched. The lambda takes unsigned char
// because std::tolower is undefined for negative char values, which bytes above 127 can be.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// The result serves both as the event name in the report and as text in the log line. A new
// enumerator needs its own case here, otherwise it falls through the switch and is reported as
// "video_ads_available".
const char* ADManager::Name(SendEventType type) {
  switch (type) {
    case SendEventType::video_ads_available: return "video_ads_available";
    case SendEventType::video_ads_started: return "video_ads_started";
    case SendEventType::video_ads_watch: return "video_ads_watch";
  }
  return "video_ads_available";
}

// The result becomes the "ad_type" value; an enumerator without a case would be counted as
// "interstitial".
const char* ADManager::Name(SendEventADType type) {
  switch (type) {
    case SendEventADType::interstitial: return "interstitial";
    case SendEventADType::rewarded: return "rewarded";
    case SendEventADType::banner: return "banner";
  }
  return "interstitial";
}

// The connection state is read at the moment of sending and goes into the report only, so it
// cannot be found in the log line.
void ADManager::SendEvent_ads(SendEventType eventType, SendEventADType adType, const std::string& adPlacement,
                              const std::string& result) {
  log::Info("Events sended:{} & {} & {} & {}", Name(eventType), Name(adType), adPlacement, result);
  Analytics::Report(Name(eventType), {{"ad_type", Name(adType)},
                                      {"placement", adPlacement},
                                      {"result", result},
                                      {"connection", Network::IsReachable()}});
}

void ADManager::SendEvent_LevelStart(int level, const std::string& levelName, int levelCount,
                                     const std::string& levelDiff, int levelLoop, bool levelRandom,
                                     const std::string& levelType) {
  log::Info("Events sended:level_start & {} & {} & {} & {} & {} & {} & {}", level, levelName, levelCount, levelDiff,
            levelLoop, TrueFalse(levelRandom), levelType);
  Analytics::Report("level_start", {{"level_number", level},
                                    {"level_name", levelName},
                                    {"level_count", levelCount},
                                    {"level_diff", levelDiff},
                                    {"level_loop", levelLoop},
                                    {"level_random", levelRandom},
                                    {"level_type", levelType}});
  Analytics::Flush();
}

// The two integers arrive as progress, then time, but the log line and the report list time first.
// Both are int, so swapped arguments compile unnoticed: progress 80 and time 35 are logged as "35
// & 80".
void ADManager::SendEvent_LevelFinish(int level, const std::string& levelName, int levelCount,
                                      const std::string& levelDiff, int levelLoop, bool levelRandom,
                                      const std::string& levelType, const std::string& result, int progress, int time,
                                      int continueCount) {
  // The bare "&" after the name is how the line has always read.
  log::Info("Events sended:level_finish & {} & {}&{} & {} & {} & {} & {} & {} & {} & {} & {}", level, levelName,
            levelCount, levelDiff, levelLoop, TrueFalse(levelRandom), result, time, progress, levelType,
            continueCount);
  Analytics::Report("level_finish", {{"level_number", level},
                                     {"level_name", levelName},
                                     {"level_count", levelCount},
                                     {"level_diff", levelDiff},
                                     {"level_loop", levelLoop},
                                     {"level_random", levelRandom},
                                     {"level_type", levelType},
                                     {"result", result},
                                     {"time", time},
                                     {"progress", progress},
                                     {"continue", continueCount}});
  Analytics::Flush();
}

// Type, name and rarity are lowercased for both the log and the report, so "Rare" and "rare" count
// as one value; unlockType goes out as the caller wrote it. The log line says unlockSkin where the
// event is named skin_unlock.
void ADManager::SendEvent_unlockSkin(const std::string& skinType, const std::string& skinName,
                                     const std::string& skinRarity, const std::string& unlockType) {
  log::Info("Events sended:unlockSkin {} & {} & {} & {}", Lower(skinType), Lower(skinName), Lower(skinRarity),
            unlockType);
  Analytics::Report("skin_unlock", {{"skin_type", Lower(skinType)},
                                    {"skin_name", Lower(skinName)},
                                    {"skin_rarity", Lower(skinRarity)},
                                    {"unlock_type", unlockType}});
}

void ADManager::SendEvent_rateUs(const std::string& showReason, int rateResult) {
  Analytics::Report("rate_us", {{"show_reason", showReason}, {"rate_result", rateResult}});
}

// The level is reported but left out of the log line.
void ADManager::SendEvent_giftOpened(const std::string& giftType, const std::string& reward, int level) {
  log::Info("Events sended:giftOpened & {} & {}", giftType, reward);
  Analytics::Report("gift_opened", {{"gift_type", giftType}, {"reward", reward}, {"level", level}});
}

void ADManager::SendEvent_upgradeUnlock(const std::string& upgradeName, int upgradeLevel,
                                        const std::string& unlockType) {
  log::Info("Events sended:upgradeUnlock & {} & {} & {}", upgradeName, upgradeLevel, unlockType);
  Analytics::Report("upgrade_unlock",
                    {{"upgrade_name", upgradeName}, {"upgrade_level", upgradeLevel}, {"unlock_type", unlockType}});
}

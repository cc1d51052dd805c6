// ADManager: the game's front to the advertisement and analytics services.
//
// This header holds the analytics senders, shared so that any part of the
// game can report without holding a reference: level start and finish,
// advertisement events, skin unlocks and the rating result. Each sender but
// the rating one also writes an "Events sended:" line to the log. Event names
// and parameter keys are the analytics service's vocabulary and are fixed.
#pragma once

#include <cstdint>
#include <string>

class ADManager {
 public:
  /// Names of the advertisement events.
  enum class SendEventType { video_ads_available = 0, video_ads_started = 1, video_ads_watch = 2 };
  /// Values of "ad_type".
  enum class SendEventADType { interstitial = 0, rewarded = 1, banner = 2 };

  static void SendEvent_ads(SendEventType eventType, SendEventADType adType, const std::string& adPlacement,
                            const std::string& result);
  static void SendEvent_LevelStart(int level, const std::string& levelName, int levelCount,
                                   const std::string& levelDiff, int levelLoop, bool levelRandom,
                                   const std::string& levelType);
  static void SendEvent_LevelFinish(int level, const std::string& levelName, int levelCount,
                                    const std::string& levelDiff, int levelLoop, bool levelRandom,
                                    const std::string& levelType, const std::string& result, int progress, int time,
                                    int continueCount);
  static void SendEvent_unlockSkin(const std::string& skinType, const std::string& skinName,
                                   const std::string& skinRarity, const std::string& unlockType);
  static void SendEvent_rateUs(const std::string& showReason, int rateResult);

  static const char* Name(SendEventType type);
  static const char* Name(SendEventADType type);
};

// Haptics: short vibration pulses that accompany hits, purchases and
// interface ticks.
//
// Models: three pulse strengths (light, medium, heavy) and one global switch
// (the settings screen's haptics toggle). Every pulse given while the switch
// is on is counted per strength and handed to the output. The desktop output
// writes a log line ("haptic: medium"); a phone build installs an output that
// drives the vibrator behind the same calls.
// Use:
//   Haptics::Pulse(Haptics::Strength::Medium);
//   Haptics::SetEnabled(false);              // the player switched haptics off
//   Haptics::Count(Haptics::Strength::Light) // tests: pulses given so far
// FrameLoop::ResetAll() switches haptics back on and clears the counts.
// Does NOT: store the switch (the game keeps it with its preferences),
// throttle pulses (callers that pulse per frame throttle themselves), or
// play patterns or amplitudes beyond the three strengths.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

class Haptics {
 public:
  enum class Strength { Light, Medium, Heavy };
  /// Receives each pulse that is given (switch on).
  using Output = std::function<void(Strength)>;

  /// Gives one pulse unless haptics are switched off.
  static void Pulse(Strength strength);
  static void Light() { Pulse(Strength::Light); }
  static void Medium() { Pulse(Strength::Medium); }
  static void Heavy() { Pulse(Strength::Heavy); }

  /// The global switch; on by default.
  static void SetEnabled(bool enabled);
  static bool enabled();

  /// Pulses given (switch on) since start or the last reset.
  static int Count(Strength strength);
  static int TotalCount();
  static void ResetCounts();

  /// Replaces the output (nullptr: the logging output).
  static void SetOutput(Output output);

  static std::string_view Name(Strength strength);
};

}  // namespace platform

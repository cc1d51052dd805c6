/*
 * Passes each pulse through the switch, counts it, then hands it to the installed output or the
 * log. All calls share one state object, created on first use.
 */
#include "platform/haptics/haptics.h"

#include <array>

#include "platform/log/log.h"
#include "platform/time/frame_loop.h"

namespace platform {
namespace {

struct HapticsState {
  bool enabled = true;
  std::array<int, 3> counts{};
  Haptics::Output output;

  HapticsState() {
    // Capturing this is valid because the single instance is a function static. The installed
    // output survives a reset.
    FrameLoop::AddResetHook([this] {
      enabled = true;
      counts = {};
    });
  }
};

HapticsState& S() {
  static HapticsState state;
  return state;
}

}  // namespace

void Haptics::Pulse(Strength strength) {
  HapticsState& s = S();
  if (!s.enabled) return;
  // The strength's enum value is the index, so a new strength needs a larger array and another
  // term in TotalCount.
  ++s.counts[static_cast<int>(strength)];
  if (s.output)
    s.output(strength);
  else
    log::Info("haptic: {}", Name(strength));
}

void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Haptics::enabled() { return S().enabled; }

int Haptics::Count(Strength strength) { return S().counts[static_cast<int>(strength)]; }
int Haptics::TotalCount() {
  const auto& c = S().counts;
  return c[0] + c[1] + c[2];
}
void Haptics::ResetCounts() { S().counts = {}; }

void Haptics::SetOutput(Output output) { S().output = std::move(output); }

std::string_view Haptics::Name(Strength strength) {
  switch (strength) {
    case Strength::Light: return "light";
    case Strength::Medium: return "medium";
    case Strength::Heavy: return "heavy";
  }
  return "unknown";
}

}  // namespace platform
